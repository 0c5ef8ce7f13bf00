#pragma once
// A doubly linked list of CObject pointers, walked through POSITIONs.
//
// A POSITION is the handle of one node. It stays valid while other nodes are
// inserted or removed anywhere in the list, until its own node is removed or
// the list is emptied or destroyed. The list never owns its objects: removal
// and destruction of the list leave them alone, and whoever removes an
// object decides whether to delete it.
//
//     POSITION pos = list.GetHeadPosition();
//     while (pos) {
//         CObject* obj = list.GetNext(pos);   // pos moves to the next node
//         ...
//     }
//
// Every operation is O(1) except Find, FindIndex, RemoveAll and the
// destructor, which walk the list. A null POSITION is tolerated where an
// element is looked up or changed: GetAt gives null, SetAt and RemoveAt do
// nothing. The ends of an empty list are null: GetHead, GetTail, RemoveHead
// and RemoveTail return null there.

#include "platform/core/WinTypes.h"

#include <cstddef>

class CArchive;
class CObject;

class CObList {
public:
    // Nodes are taken from blocks the list allocates: the first holds
    // `blockSize` nodes, each further one twice as many as the one before,
    // up to a limit. A removed node is kept for the next insertion; the
    // blocks are given back when the list becomes empty. In the sanitizer
    // build a removed node is poisoned, so a POSITION used after its node
    // was removed is still caught.
    explicit CObList(int blockSize = 10);
    ~CObList();
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    CObject* GetHead() const;
    CObject* GetTail() const;
    // Removes the first or last node and returns its object.
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* obj);
    POSITION AddTail(CObject* obj);
    // A null element, which would otherwise match both kinds of argument.
    POSITION AddHead(std::nullptr_t) { return AddHead(static_cast<CObject*>(nullptr)); }
    POSITION AddTail(std::nullptr_t) { return AddTail(static_cast<CObject*>(nullptr)); }
    // Adds the objects of another list, keeping their order; `other` is left
    // as it was. Adding a list to itself doubles it.
    void AddHead(const CObList* other);
    void AddTail(const CObList* other);

    // A null position inserts at the head (InsertBefore) or the tail
    // (InsertAfter). Both return the new node's position.
    POSITION InsertBefore(POSITION pos, CObject* obj);
    POSITION InsertAfter(POSITION pos, CObject* obj);

    // Empties the list; the objects are not deleted.
    void RemoveAll();
    void RemoveAt(POSITION pos);

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // Return the object at pos and move pos to the next or previous node
    // (null past the end). A null pos gives null and stays null.
    CObject* GetNext(POSITION& pos) const;
    CObject* GetPrev(POSITION& pos) const;

    CObject* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, CObject* obj);

    // The first node holding obj after startAfter (from the head when null),
    // or null.
    POSITION Find(const CObject* obj, POSITION startAfter = nullptr) const;
    // The node at the zero-based index, or null when the index is outside
    // the list.
    POSITION FindIndex(int index) const;

    // Storing writes the count and each object (see CArchive); loading reads
    // them and appends the objects to the list. When loading fails part way,
    // the objects read so far stay in the list for the caller to delete.
    void Serialize(CArchive& ar);

private:
    struct Node;
    static Node* ToNode(POSITION pos);
    static POSITION ToPosition(Node* node);
    struct Block;
    Node* NewNode(Node* prev, Node* next, CObject* obj);
    void FreeNode(Node* node);
    void FreeBlocks();

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    Node* m_free = nullptr;    // removed nodes, linked through `next`
    Block* m_blocks = nullptr; // newest first
    int m_nextBlockSize;
};
