// A set of words with a small weight each, as a trie over their bytes, so that
// the Latin-to-Cyrillic direction can follow many possible spellings of a word
// at once and drop each as soon as no word starts with it.
#pragma once

#include <cstdint>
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

    // Takes the words in strictly increasing byte order, one at a time, in
    // time and memory linear in what is new in each.
    class Builder {
    public:
        Builder();
        // Room for this many nodes in all (one per byte that is new in a
        // word, and the root), so that adding does not move memory.
        void reserve(std::size_t nodes);
        // False (and nothing added) when word is empty, longer than
        // kMaxWordLength, not after the word before, or weight > 127.
        bool add(std::string_view word, int weight);
        // The trie of the words added; the builder is then empty.
        WordTrie build();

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

    // The node reached from node by byte, or kNone.
    Node child(Node node, unsigned char byte) const {
        const std::uint32_t first = m_firstEdge[node];
        const std::uint32_t end = first + m_edgeCount[node];
        for (std::uint32_t edge = first; edge < end; ++edge) {
            if (m_letters[edge] == byte) {
                return edge + 1;
            }
        }
        return kNone;
    }
    // The node of the whole text, or kNone.
    Node find(std::string_view text, Node from = kRoot) const;
    int weight(Node node) const { return m_weights[node]; }
    bool contains(std::string_view word) const {
        const Node node = find(word);
        return node != kNone && weight(node) != kNotAWord;
    }
    std::size_t wordCount() const { return m_wordCount; }

private:
    // Edge e leads to node e + 1; node 0 is the root. A node's edges are
    // consecutive, in byte order.
    std::vector<unsigned char> m_letters;
    std::vector<std::uint32_t> m_firstEdge;
    std::vector<std::uint8_t> m_edgeCount;
    std::vector<std::int8_t> m_weights;
    std::size_t m_wordCount = 0;
};

} // namespace velmora
