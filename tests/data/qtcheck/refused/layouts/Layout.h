// a layout that slipped Qt in
  #  include <QFont>
