// A set of words with a small weight each, as a trie over their bytes, so that
// the Latin-to-Cyrillic direction can follow many possible spellings of a word
// at once and drop each as soon as no word starts with it. The trie is a view
// over its nodes' records as they lie in the word data file (mapped from the
// file, never copied), so that every program shares one copy of them.
#pragma once

#include "core/tocyrillic/LittleEndian.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class WordTrie {
public:
    using Node = std::uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNone = 0xFFFFFFFF;
    // weight() of a node where no word ends.
    static constexpr int kNotAWord = -1;
    static constexpr std::size_t kMaxWordLength = 64;

    // One node's record: the number of its first child (24 bits,
    // little-endian; its children are consecutive nodes, in byte order), how
    // many children it has, the byte that leads to it from its parent, and
    // its weight (int8, kNotAWord where no word ends). A lookup reads the
    // children's records one after the other, so a node's letter and weight
    // lie in the record it is chosen by. Small, as every byte of the file is
    // read at each start (its checksum).
    static constexpr std::size_t kRecordSize = 6;
    static constexpr std::size_t kMaxNodes = (std::size_t{1} << 24) - 1;

    // Takes the words in strictly increasing byte order, one at a time, in
    // time and memory linear in what is new in each.
    class Builder {
    public:
        Builder();
        // Room for this many nodes in all (one per byte that is new in a
        // word, and the root), so that adding does not move memory.
        void reserve(std::size_t nodes);
        // False (and nothing added) when word is empty, longer than
        // kMaxWordLength, not after the word before, or weight > 127, or
        // when the trie would have more than kMaxNodes nodes or a node more
        // than 255 children.
        bool add(std::string_view word, int weight);
        std::size_t wordCount() const { return m_wordCount; }
        // The records of the words added, root first, kRecordSize bytes a
        // node; the builder is then empty. Nodes are numbered as they were
        // made, each node's children a block of their own: following a word
        // goes forward through the records.
        std::string build();

    private:
        // Per node, in the order made: its parent, the byte that leads to
        // it, its weight, and how many children it has.
        struct Made {
            Node parent;
            unsigned char letter;
            std::int8_t weight;
            std::uint8_t childCount;
        };
        std::vector<Made> m_nodes;
        // The nodes of the last word's bytes, and the word itself.
        std::vector<Node> m_path;
        std::string m_last;
        std::size_t m_wordCount = 0;
    };

    // An empty set.
    WordTrie();
    // The set whose records are given (at least the root's; the bytes stay
    // where they are and must outlive the trie). Any bytes are safe to look
    // up in: children said to lie past the last record are none.
    WordTrie(std::span<const unsigned char> records, std::size_t wordCount);

    // The node reached from node by byte, or kNone.
    Node child(Node node, unsigned char byte) const {
        if (node == kRoot) {
            return m_rootChildren[byte];
        }
        const unsigned char* record = m_records + std::size_t{node} * kRecordSize;
        const std::uint32_t first = readLittleEndian<std::uint32_t>(record) & 0xFFFFFF;
        const std::uint32_t count = record[3];
        if (first > m_nodeCount || count > m_nodeCount - first) {
            return kNone;
        }
        const unsigned char* letter = m_records + std::size_t{first} * kRecordSize + 4;
        for (std::uint32_t i = 0; i < count; ++i, letter += kRecordSize) {
            if (*letter == byte) {
                return first + i;
            }
        }
        return kNone;
    }
    // The node of the whole text, or kNone.
    Node find(std::string_view text, Node from = kRoot) const {
        Node node = from;
        for (const char c : text) {
            node = child(node, static_cast<unsigned char>(c));
            if (node == kNone) {
                break;
            }
        }
        return node;
    }
    int weight(Node node) const {
        return static_cast<std::int8_t>(m_records[std::size_t{node} * kRecordSize + 5]);
    }
    bool contains(std::string_view word) const {
        const Node node = find(word);
        return node != kNone && weight(node) != kNotAWord;
    }
    std::size_t wordCount() const { return m_wordCount; }
    std::size_t nodeCount() const { return m_nodeCount; }

private:
    // Reads the root's children into m_rootChildren.
    void indexRoot();

    const unsigned char* m_records;
    std::uint32_t m_nodeCount;
    std::size_t m_wordCount;
    // The root's child by each byte, or kNone: every word starts there, and
    // the root has the most children to look through.
    std::array<Node, 256> m_rootChildren;
};

} // namespace velmora
