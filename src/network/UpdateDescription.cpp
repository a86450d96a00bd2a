#include "network/UpdateDescription.h"

#include <expat.h>

#include <string>
#include <vector>

#include "core/Text.h"

namespace korvane {

namespace {

constexpr char kSep = '\x01';
constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
// Deeper documents are not update descriptions; the limit keeps the tree small.
constexpr int kMaxDepth = 64;

// One element in a flat tree (indices, no recursion, so nothing deep can overflow).
struct Node {
    std::string ns;
    std::string name;
    std::string type;  // xsi:type value, empty without one
    bool hasType = false;
    std::string id;
    std::string href;
    std::string text;
    std::vector<int> children;
    bool firstChildIsElement = false;
    bool significantTextBeforeFirstChild = false;
};

struct Parser {
    std::vector<Node> nodes;
    std::vector<int> stack;
    bool tooDeep = false;
    XML_Parser xml = nullptr;
};

void SplitName(const char* qualified, std::string& ns, std::string& local) {
    std::string_view q(qualified);
    size_t sep = q.find(kSep);
    if (sep == std::string_view::npos) {
        ns.clear();
        local = std::string(q);
    } else {
        ns = std::string(q.substr(0, sep));
        local = std::string(q.substr(sep + 1));
    }
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \r\n") == std::string_view::npos;
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Parser*>(data);
    if (static_cast<int>(p->stack.size()) >= kMaxDepth) {
        p->tooDeep = true;
        XML_StopParser(p->xml, XML_FALSE);
        return;
    }
    Node node;
    SplitName(name, node.ns, node.name);
    for (int i = 0; attributes[i]; i += 2) {
        std::string ns;
        std::string local;
        SplitName(attributes[i], ns, local);
        if (local == "type" && ns == kXsiNs) {
            node.type = attributes[i + 1];
            node.hasType = true;
        } else if (ns.empty() && local == "id") {
            node.id = attributes[i + 1];
        } else if (ns.empty() && local == "href") {
            node.href = attributes[i + 1];
        }
    }
    int index = static_cast<int>(p->nodes.size());
    if (!p->stack.empty()) {
        Node& parent = p->nodes[p->stack.back()];
        if (parent.children.empty() && !parent.significantTextBeforeFirstChild)
            parent.firstChildIsElement = true;
        parent.children.push_back(index);
    }
    p->nodes.push_back(std::move(node));
    p->stack.push_back(index);
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
    auto* p = static_cast<Parser*>(data);
    if (!p->stack.empty()) p->stack.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parser*>(data);
    if (p->stack.empty()) return;
    Node& node = p->nodes[p->stack.back()];
    std::string_view t(text, static_cast<size_t>(length));
    node.text.append(t);
    if (node.children.empty() && !IsBlank(t)) node.significantTextBeforeFirstChild = true;
}

// The part of a type value after its prefix ("xsd:int" -> "int").
std::string_view TypeName(const Node& n) {
    std::string_view t(n.type);
    size_t colon = t.find(':');
    return colon == std::string_view::npos ? t : t.substr(colon + 1);
}

std::string Trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

class Tree {
public:
    explicit Tree(const std::vector<Node>& nodes) : nodes_(nodes) {}

    // An element with href="#id" stands for the element with that id. References are
    // followed a few steps at most, so a cycle ends.
    int Resolve(int index) const {
        for (int step = 0; step < 8 && index >= 0; ++step) {
            const Node& n = nodes_[index];
            if (n.href.size() < 2 || n.href[0] != '#') return index;
            std::string_view id = std::string_view(n.href).substr(1);
            int target = -1;
            for (size_t i = 0; i < nodes_.size(); ++i)
                if (nodes_[i].id == id) {
                    target = static_cast<int>(i);
                    break;
                }
            index = target;
        }
        return index >= 0 && nodes_[index].href.empty() ? index : -1;
    }

    int Child(int parent, std::string_view name) const {
        for (int c : nodes_[parent].children)
            if (nodes_[c].name == name) return Resolve(c);
        return -1;
    }

    const Node& operator[](int i) const { return nodes_[i]; }

private:
    const std::vector<Node>& nodes_;
};

// A text member: untyped or "xsd:string"; anything else reads as missing.
std::string TextMember(const Tree& tree, int parent, std::string_view name) {
    int i = tree.Child(parent, name);
    if (i < 0) return {};
    const Node& n = tree[i];
    if (n.hasType && TypeName(n) != "string") return {};
    return Trimmed(n.text);
}

}  // namespace

std::optional<UpdateDescription> ParseUpdateDescription(std::string_view xml) {
    Parser p;
    p.xml = XML_ParserCreateNS(nullptr, kSep);
    if (!p.xml) return std::nullopt;
    XML_SetUserData(p.xml, &p);
    XML_SetElementHandler(p.xml, OnStart, OnEnd);
    XML_SetCharacterDataHandler(p.xml, OnText);
    bool ok = true;
    // Parse in slices so that lengths beyond int stay correct.
    constexpr size_t kSlice = 1 << 20;
    for (size_t pos = 0; ok; pos += kSlice) {
        size_t n = pos < xml.size() ? std::min(kSlice, xml.size() - pos) : 0;
        bool last = pos + n >= xml.size();
        ok = XML_Parse(p.xml, xml.data() + pos, static_cast<int>(n), last) == XML_STATUS_OK;
        if (last) break;
    }
    XML_ParserFree(p.xml);
    if (!ok || p.tooDeep || p.nodes.empty()) return std::nullopt;

    Tree tree(p.nodes);
    const Node& envelope = tree[0];
    if (envelope.name != "Envelope" || envelope.ns != kEnvelopeNs) return std::nullopt;
    const auto& top = envelope.children;
    int body = -1;
    if (!top.empty() && tree[top[0]].name == "Body") {
        body = top[0];
    } else if (top.size() > 1 && tree[top[0]].name == "Header" && tree[top[1]].name == "Body") {
        body = top[1];
    }
    // Body and Header are recognised by their local names alone.
    if (body < 0 || tree[body].children.empty()) return std::nullopt;
    int message = tree[body].children[0];

    UpdateDescription out;
    int update = tree.Child(message, "KRVUpdate");
    if (update < 0 || tree[update].hasType || !tree[update].firstChildIsElement) return out;
    out.hasUpdate = true;
    if (int v = tree.Child(update, "Version"); v >= 0) {
        const Node& n = tree[v];
        if (n.hasType && TypeName(n).substr(0, 3) == "int") out.version = ParseIntText(n.text);
    }
    out.downloadFile = TextMember(tree, update, "DowloadFile");
    out.destinationFile = TextMember(tree, update, "DestinationFile");
    return out;
}

}  // namespace korvane
