#ifndef __KELVO_AI_AS_LIST_H__
#define __KELVO_AI_AS_LIST_H__

#include <memory>

namespace KelvoAI {

// One A* search node; f = g + h.
struct asNode
{
    asNode* parent = nullptr;  // null for the start
    int row = 0;
    int column = 0;
    int f = 0;
    int g = 0;
    int h = 0;
};

// Singly linked list of nodes kept in ascending f; it owns its links and their nodes.
class asList
{
public:
    asList();
    virtual ~asList();
    asList(const asList&) = delete;
    asList& operator=(const asList&) = delete;

    bool empty() const;
    // Deletes every node.
    void clear();
    // Goes before the first node whose f is not lower, so among equal f the last one inserted
    // comes first.
    void insert(std::unique_ptr<asNode> node);
    // Null when the list is empty.
    std::unique_ptr<asNode> popFront();
    // The node of that cell, or null.
    asNode* find(int row, int column) const;
    // Takes exactly this node out; null when the list does not hold it.
    std::unique_ptr<asNode> remove(const asNode* node);

private:
    struct Link
    {
        std::unique_ptr<asNode> node;
        std::unique_ptr<Link> next;
    };
    Link m_head;  // permanent and empty
};

} // namespace KelvoAI

#endif
