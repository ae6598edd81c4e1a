#include "core/tocyrillic/WordTrie.h"

#include <algorithm>
#include <utility>

namespace velmora {

WordTrie::WordTrie() : m_firstEdge{0}, m_edgeCount{0}, m_weights{kNotAWord} {}

WordTrie::Builder::Builder() : m_nodes{{kNone, 0, kNotAWord, 0}}, m_path{kRoot} {}

void WordTrie::Builder::reserve(std::size_t nodes) {
    m_nodes.reserve(nodes);
}

bool WordTrie::Builder::add(std::string_view word, int weight) {
    if (word.empty() || word.size() > kMaxWordLength || weight < 0 || weight > 127) {
        return false;
    }
    std::size_t shared = 0;
    while (shared < word.size() && shared < m_last.size() && word[shared] == m_last[shared]) {
        ++shared;
    }
    // Strictly after the last word: it is a prefix of this one, or they
    // first differ in a greater byte here.
    if (m_wordCount > 0 &&
        (shared == word.size() ||
         (shared < m_last.size() &&
          static_cast<unsigned char>(word[shared]) < static_cast<unsigned char>(m_last[shared])))) {
        return false;
    }
    m_path.resize(shared + 1);
    for (std::size_t i = shared; i < word.size(); ++i) {
        const Node parent = m_path.back();
        const auto node = static_cast<Node>(m_nodes.size());
        m_nodes.push_back({parent, static_cast<unsigned char>(word[i]), kNotAWord, 0});
        ++m_nodes[parent].childCount;
        m_path.push_back(node);
    }
    m_nodes[m_path.back()].weight = static_cast<std::int8_t>(weight);
    m_last.assign(word);
    ++m_wordCount;
    return true;
}

WordTrie WordTrie::Builder::build() {
    // Nodes were made parent first and, among siblings, in byte order. Each
    // node's edges get a block of their own, in the order the nodes were
    // made; a node's number in the trie is its edge's place plus one.
    const std::size_t count = m_nodes.size();
    std::vector<std::uint32_t> blockStart(count);
    std::uint32_t next = 0;
    for (std::size_t node = 0; node < count; ++node) {
        blockStart[node] = next;
        next += m_nodes[node].childCount;
    }
    WordTrie trie;
    trie.m_wordCount = m_wordCount;
    trie.m_letters.resize(count - 1);
    trie.m_firstEdge.assign(count, 0);
    trie.m_edgeCount.assign(count, 0);
    trie.m_weights.assign(count, kNotAWord);
    trie.m_firstEdge[kRoot] = blockStart[kRoot];
    trie.m_edgeCount[kRoot] = m_nodes[kRoot].childCount;
    trie.m_weights[kRoot] = m_nodes[kRoot].weight;
    // The next free edge of each node's block: parents are placed before
    // their children, so a node's own block is still untouched when it is.
    std::vector<std::uint32_t>& cursor = blockStart;
    for (std::size_t node = 1; node < count; ++node) {
        const Made& made = m_nodes[node];
        const std::uint32_t firstEdge = cursor[node];
        const std::uint32_t edge = cursor[made.parent]++;
        trie.m_letters[edge] = made.letter;
        const Node number = edge + 1;
        trie.m_firstEdge[number] = firstEdge;
        trie.m_edgeCount[number] = made.childCount;
        trie.m_weights[number] = made.weight;
    }
    *this = Builder();
    return trie;
}

WordTrie::Node WordTrie::find(std::string_view text, Node from) const {
    Node node = from;
    for (const char c : text) {
        node = child(node, static_cast<unsigned char>(c));
        if (node == kNone) {
            break;
        }
    }
    return node;
}

} // namespace velmora
