/*
 * Keeps object pointers in linked nodes whose memory comes from blocks the list allocates. NewNode
 * is where nodes are taken and linked in; RemoveAt unlinks one and hands it to FreeNode, which
 * puts it on the free list or, when it was the last, gives back all blocks at once. A POSITION is
 * simply the node's address in another type, so it carries no link to its list. Nodes hold only
 * plain pointers and need no destructor calls when a block is released.
 */
#include "platform/core/CObList.h"

#include "platform/core/CArchive.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>

struct CObList::Node {
    Node* prev;
    Node* next;
    CObject* data;
};

// A block of nodes; the nodes follow the header in the same allocation.
struct CObList::Block {
    Block* older;
    int size;

    // The first node begins right behind the header; NewNode checks at compile time that this
    // address suits a Node.
    Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
};

namespace {

constexpr int kFirstBlockLeast = 10;
constexpr int kLargestBlock = 4096;

} // namespace

// Sizes outside the limits are pulled in: 1 becomes 10, and 10000 becomes 4096.
CObList::CObList(int blockSize) : m_nextBlockSize(std::clamp(blockSize, kFirstBlockLeast, kLargestBlock))
{
}

CObList::~CObList()
{
    RemoveAll();
}

CObList::Node* CObList::ToNode(POSITION pos)
{
    return reinterpret_cast<Node*>(pos);
}

POSITION CObList::ToPosition(Node* node)
{
    return reinterpret_cast<POSITION>(node);
}

CObList::Node* CObList::NewNode(Node* prev, Node* next, CObject* obj)
{
    if (!m_free) {
        static_assert(sizeof(Block) % alignof(Node) == 0);
        const int size = m_nextBlockSize;
        void* memory = ::operator new(sizeof(Block) + sizeof(Node) * static_cast<std::size_t>(size));
        auto* block = new (memory) Block{m_blocks, size};
        m_blocks = block;
        // Starting from 10, the blocks hold 10, 20, 40 and so on up to 2560, then 4096 each.
        m_nextBlockSize = std::min(size * 2, kLargestBlock);
        // Handed out from the front of the block.
        for (int i = size - 1; i >= 0; --i) {
            block->Nodes()[i].next = m_free;
            m_free = &block->Nodes()[i];
        }
    } else {
        // A node on the free list may have been poisoned by FreeNode, and its next field is read
        // just below, so it must be opened first.
        ASAN_UNPOISON_MEMORY_REGION(m_free, sizeof(Node));
    }
    Node* node = m_free;
    // The free list has to move on before the node is overwritten, because its next field holds
    // the link to the following free node.
    m_free = node->next;
    *node = Node{prev, next, obj};
    if (prev)
        prev->next = node;
    else
        m_head = node;
    if (next)
        next->prev = node;
    else
        m_tail = node;
    ++m_count;
    return node;
}

CObject* CObList::GetHead() const
{
    return m_head ? m_head->data : nullptr;
}

CObject* CObList::GetTail() const
{
    return m_tail ? m_tail->data : nullptr;
}

CObject* CObList::RemoveHead()
{
    // The object is fetched first because RemoveAt may release the node's memory. On an empty list
    // both steps meet a null head and the result is null.
    CObject* obj = GetHead();
    RemoveAt(ToPosition(m_head));
    return obj;
}

CObject* CObList::RemoveTail()
{
    CObject* obj = GetTail();
    RemoveAt(ToPosition(m_tail));
    return obj;
}

POSITION CObList::AddHead(CObject* obj)
{
    return ToPosition(NewNode(nullptr, m_head, obj));
}

POSITION CObList::AddTail(CObject* obj)
{
    return ToPosition(NewNode(m_tail, nullptr, obj));
}

void CObList::AddHead(const CObList* other)
{
    if (!other)
        return;
    // Walking backwards from the tail adds each object in front of the one
    // after it. The count is taken first because adding a list to itself
    // grows the list being walked.
    Node* node = other->m_tail;
    for (int left = other->m_count; left > 0; --left) {
        AddHead(node->data);
        node = node->prev;
    }
}

void CObList::AddTail(const CObList* other)
{
    if (!other)
        return;
    Node* node = other->m_head;
    // The count is fixed before the loop, so a list added to itself stops after its original
    // nodes: A, B becomes A, B, A, B.
    for (int left = other->m_count; left > 0; --left) {
        AddTail(node->data);
        node = node->next;
    }
}

POSITION CObList::InsertBefore(POSITION pos, CObject* obj)
{
    Node* at = ToNode(pos);
    if (!at)
        return AddHead(obj);
    return ToPosition(NewNode(at->prev, at, obj));
}

POSITION CObList::InsertAfter(POSITION pos, CObject* obj)
{
    Node* at = ToNode(pos);
    if (!at)
        return AddTail(obj);
    return ToPosition(NewNode(at, at->next, obj));
}

void CObList::FreeNode(Node* node)
{
    --m_count;
    // The last node is not put on the free list, since its block goes away with the others.
    // RemoveAt must have unlinked the node already.
    if (m_count == 0) {
        FreeBlocks();
        return;
    }
    node->next = m_free;
    m_free = node;
    // Poisoned only after next is written; touching the node later than this would be reported.
    ASAN_POISON_MEMORY_REGION(node, sizeof(Node));
}

void CObList::FreeBlocks()
{
    while (m_blocks) {
        Block* older = m_blocks->older;
        // Some nodes of the block may still be poisoned, so the marks are lifted before the memory
        // goes back.
        ASAN_UNPOISON_MEMORY_REGION(m_blocks->Nodes(), sizeof(Node) * static_cast<std::size_t>(m_blocks->size));
        ::operator delete(m_blocks);
        m_blocks = older;
    }
    // The free list ran through the released blocks, so it must be dropped with them.
    m_free = nullptr;
    m_head = m_tail = nullptr;
    m_count = 0;
}

void CObList::RemoveAll()
{
    FreeBlocks();
}

void CObList::RemoveAt(POSITION pos)
{
    Node* node = ToNode(pos);
    if (!node)
        return;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;
    FreeNode(node);
}

POSITION CObList::GetHeadPosition() const
{
    return ToPosition(m_head);
}

POSITION CObList::GetTailPosition() const
{
    return ToPosition(m_tail);
}

CObject* CObList::GetNext(POSITION& pos) const
{
    Node* node = ToNode(pos);
    if (!node)
        return nullptr;
    // pos leaves the node before the object is returned, so a caller that kept the old position
    // may remove that node and carry on walking.
    pos = ToPosition(node->next);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& pos) const
{
    Node* node = ToNode(pos);
    if (!node)
        return nullptr;
    pos = ToPosition(node->prev);
    return node->data;
}

CObject* CObList::GetAt(POSITION pos) const
{
    Node* node = ToNode(pos);
    return node ? node->data : nullptr;
}

void CObList::SetAt(POSITION pos, CObject* obj)
{
    if (Node* node = ToNode(pos))
        node->data = obj;
}

POSITION CObList::Find(const CObject* obj, POSITION startAfter) const
{
    // Passing each result back as startAfter finds further nodes that hold the same object.
    Node* node = startAfter ? ToNode(startAfter)->next : m_head;
    for (; node; node = node->next) {
        if (node->data == obj)
            return ToPosition(node);
    }
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    // Walk from the nearer end.
    if (index < m_count / 2) {
        Node* node = m_head;
        while (index-- > 0)
            node = node->next;
        return ToPosition(node);
    }
    Node* node = m_tail;
    // With 10 nodes, index 7 takes 10 - 1 - 7 = 2 steps back from the tail.
    for (int steps = m_count - 1 - index; steps > 0; --steps)
        node = node->prev;
    return ToPosition(node);
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_count));
        for (Node* node = m_head; node; node = node->next)
            ar.WriteObject(node->data);
        return;
    }
    // The stored count only limits the loop and reserves nothing, so a count that is too large
    // ends in an exception from ReadObject once the data runs out. Null objects are added as
    // elements too.
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        AddTail(ar.ReadObject());
}
