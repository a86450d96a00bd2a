#pragma once

#include <QWidget>

class QLineEdit;

namespace korvane {

class CViewList;

// The list pane as the window holds it: the list with its search field above. The field
// is hidden until the search command opens it; typing filters the list, Escape (in the
// field or the list) closes it, Down or Return go on to the rows found.
class ListPane : public QWidget {
    Q_OBJECT
public:
    explicit ListPane(QWidget* parent = nullptr);

    CViewList* List() const { return list_; }
    QLineEdit* SearchField() const { return field_; }

    // Shows the field with its text selected and puts the focus in it.
    void OpenSearch();
    // Clears and hides the field, shows every row with the selection the user had (see
    // CViewList::EndSearch) and gives the focus back to the list.
    void CloseSearch();
    // Clears and hides the field without restoring anything (the document was replaced).
    void DropSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideField();

    QLineEdit* field_ = nullptr;
    CViewList* list_ = nullptr;
};

}  // namespace korvane
