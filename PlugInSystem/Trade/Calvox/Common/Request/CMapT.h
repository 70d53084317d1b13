#pragma once

// The hash map used where a text key must find a value (column name to column index, code to
// row). Buckets are chains of nodes; nodes come from blocks of a fixed number of nodes and go
// back to a free list, so filling and emptying a map again allocates nothing.
#include "Common/Request/FHaskKey.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The bucket count for n entries: the first prime of the sizing table not below n, and the
// table's last prime for anything larger.
[[nodiscard]] unsigned HashTableSizeFor(std::size_t n) noexcept;

// HASHER gives static Hash(ARG_KEY) and Equal(const KEY&, ARG_KEY). KEY is what a node stores,
// ARG_KEY what callers look up with (std::string keys are found by std::string_view).
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class HASHER> class CMapT {
public:
    struct CNode {
        CNode* pNext;
        KEY key;
        VALUE value;
    };

    static constexpr unsigned kInitialBuckets = 17;

    explicit CMapT(int nodesPerBlock = 10) : m_nBlockSize(nodesPerBlock > 0 ? nodesPerBlock : 10) {}
    ~CMapT() { RemoveAll(true); }
    CMapT(const CMapT&) = delete;
    CMapT& operator=(const CMapT&) = delete;

    // Sets the bucket count; with allocNow a zeroed bucket array of that size replaces the old
    // one. Entries already in the map are carried over into the new buckets.
    void InitHashTable(unsigned buckets, bool allocNow = true)
    {
        if (buckets == 0)
            buckets = 1;
        if (!allocNow) {
            if (m_pHashTable == nullptr)
                m_nHashTableSize = buckets;
            return;
        }
        auto table = std::make_unique<CNode*[]>(buckets);  // zeroed
        for (unsigned b = 0; m_pHashTable != nullptr && b < m_nHashTableSize; ++b) {
            for (CNode* node = m_pHashTable[b]; node != nullptr;) {
                CNode* next = node->pNext;
                const unsigned target = HASHER::Hash(ARG_KEY(node->key)) % buckets;
                node->pNext = table[target];
                table[target] = node;
                node = next;
            }
        }
        m_pHashTable = std::move(table);
        m_nHashTableSize = buckets;
    }

    // The node holding key, or null; bucket receives the bucket the key hashes to.
    [[nodiscard]] CNode* Find(ARG_KEY key, unsigned& bucket) const noexcept
    {
        bucket = HASHER::Hash(key) % m_nHashTableSize;
        if (m_pHashTable == nullptr)
            return nullptr;
        for (CNode* node = m_pHashTable[bucket]; node != nullptr; node = node->pNext) {
            if (HASHER::Equal(node->key, key))
                return node;
        }
        return nullptr;
    }

    [[nodiscard]] const VALUE* Lookup(ARG_KEY key) const noexcept
    {
        unsigned bucket = 0;
        const CNode* node = Find(key, bucket);
        return node != nullptr ? &node->value : nullptr;
    }

    bool Lookup(ARG_KEY key, VALUE& value) const
    {
        const VALUE* found = Lookup(key);
        if (found == nullptr)
            return false;
        value = *found;
        return true;
    }

    // The value of key, entered with a default value when the key is new.
    VALUE& operator[](ARG_KEY key)
    {
        unsigned bucket = 0;
        if (CNode* node = Find(key, bucket))
            return node->value;
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize, true);
        CNode* node = NewNode(key);
        node->pNext = m_pHashTable[bucket];
        m_pHashTable[bucket] = node;
        return node->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    // With freeTable the bucket array and every node block are freed; otherwise the nodes go
    // back to the free list and the buckets are zeroed. The bucket count is kept either way.
    void RemoveAll(bool freeTable = true) noexcept
    {
        for (unsigned b = 0; m_pHashTable != nullptr && b < m_nHashTableSize; ++b) {
            for (CNode* node = m_pHashTable[b]; node != nullptr;) {
                CNode* next = node->pNext;
                FreeNode(node);
                node = next;
            }
            m_pHashTable[b] = nullptr;
        }
        m_nCount = 0;
        if (freeTable) {
            m_pHashTable.reset();
            std::vector<std::unique_ptr<Slot[]>>().swap(m_blocks);
            m_pFreeList = nullptr;
        }
    }

    void Swap(CMapT& other) noexcept
    {
        std::swap(m_pHashTable, other.m_pHashTable);
        std::swap(m_nHashTableSize, other.m_nHashTableSize);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_pFreeList, other.m_pFreeList);
        std::swap(m_blocks, other.m_blocks);
        std::swap(m_nBlockSize, other.m_nBlockSize);
    }

    [[nodiscard]] int GetCount() const noexcept { return m_nCount; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_nCount == 0; }
    [[nodiscard]] unsigned GetHashTableSize() const noexcept { return m_nHashTableSize; }
    [[nodiscard]] bool HasHashTable() const noexcept { return m_pHashTable != nullptr; }

    // Bytes the map holds in its bucket array and node blocks (not what keys own beyond that).
    [[nodiscard]] std::size_t HeldBytes() const noexcept
    {
        std::size_t bytes = m_blocks.capacity() * sizeof(std::unique_ptr<Slot[]>);
        bytes += m_blocks.size() * static_cast<std::size_t>(m_nBlockSize) * sizeof(Slot);
        if (m_pHashTable != nullptr)
            bytes += static_cast<std::size_t>(m_nHashTableSize) * sizeof(CNode*);
        return bytes;
    }

private:
    // A slot holds a live node or, while free, the link of the free list.
    union Slot {
        Slot() : nextFree(nullptr) {}
        ~Slot() {}
        Slot* nextFree;
        CNode node;
    };

    CNode* NewNode(ARG_KEY key)
    {
        if (m_pFreeList == nullptr) {
            auto block = std::make_unique<Slot[]>(static_cast<std::size_t>(m_nBlockSize));
            m_blocks.reserve(m_blocks.size() + 1);
            for (int i = m_nBlockSize - 1; i >= 0; --i) {
                block[i].nextFree = m_pFreeList;
                m_pFreeList = &block[i];
            }
            m_blocks.push_back(std::move(block));
        }
        Slot* slot = m_pFreeList;
        m_pFreeList = slot->nextFree;
        CNode* node = nullptr;
        try {
            node = ::new (&slot->node) CNode{nullptr, KEY(key), VALUE()};
        } catch (...) {
            slot->nextFree = m_pFreeList;  // a key that failed to copy leaves the slot free
            m_pFreeList = slot;
            throw;
        }
        ++m_nCount;
        return node;
    }

    void FreeNode(CNode* node) noexcept
    {
        Slot* slot = reinterpret_cast<Slot*>(node);
        node->~CNode();
        slot->nextFree = m_pFreeList;
        m_pFreeList = slot;
    }

    std::unique_ptr<CNode*[]> m_pHashTable;
    unsigned m_nHashTableSize = kInitialBuckets;
    int m_nCount = 0;
    Slot* m_pFreeList = nullptr;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    int m_nBlockSize;
};
