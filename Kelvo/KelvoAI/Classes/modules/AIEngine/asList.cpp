/*
 * Keeps search nodes sorted by f in a chain of links hanging off the permanent m_head. Because the
 * head is itself a Link, insert and remove treat the first place like any other. Ownership goes in
 * with insert and comes out with popFront or remove, while find only lends a pointer.
 */
#include "modules/AIEngine/asList.h"

#include <utility>

namespace KelvoAI {

asList::asList() = default;

asList::~asList()
{
    clear();
}

bool asList::empty() const
{
    return !m_head.next;
}

void asList::clear()
{
    // Unlinked one by one so a long list never destroys itself recursively.
    std::unique_ptr<Link> link = std::move(m_head.next);
    while (link) link = std::move(link->next);
}

void asList::insert(std::unique_ptr<asNode> node)
{
    if (!node) return;
    Link* prev = &m_head;
    while (prev->next && prev->next->node->f < node->f) prev = prev->next.get();
    auto link = std::make_unique<Link>();
    link->node = std::move(node);
    link->next = std::move(prev->next);
    prev->next = std::move(link);
}

std::unique_ptr<asNode> asList::popFront()
{
    if (!m_head.next) return nullptr;
    std::unique_ptr<Link> first = std::move(m_head.next);
    // The rest of the chain is moved back to the head before first is destroyed, which would
    // otherwise delete every later link with it.
    m_head.next = std::move(first->next);
    return std::move(first->node);
}

asNode* asList::find(int row, int column) const
{
    for (const Link* link = m_head.next.get(); link; link = link->next.get()) {
        if (link->node->row == row && link->node->column == column) return link->node.get();
    }
    return nullptr;
}

std::unique_ptr<asNode> asList::remove(const asNode* node)
{
    for (Link* prev = &m_head; prev->next; prev = prev->next.get()) {
        if (prev->next->node.get() != node) continue;
        std::unique_ptr<Link> found = std::move(prev->next);
        prev->next = std::move(found->next);
        return std::move(found->node);
    }
    return nullptr;
}

} // namespace KelvoAI
