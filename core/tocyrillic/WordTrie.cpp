#include "core/tocyrillic/WordTrie.h"

#include <utility>

namespace velmora {

namespace {

// The empty set's root: no child, no word.
constexpr unsigned char kEmptyRoot[WordTrie::kRecordSize] = {0, 0, 0, 0, 0, 0xFF};

} // namespace

WordTrie::WordTrie() : m_records(kEmptyRoot), m_nodeCount(1), m_wordCount(0) {
    indexRoot();
}

WordTrie::WordTrie(std::span<const unsigned char> records, std::size_t wordCount)
    : m_records(records.data()),
      m_nodeCount(static_cast<std::uint32_t>(records.size() / kRecordSize)),
      m_wordCount(wordCount) {
    indexRoot();
}

void WordTrie::indexRoot() {
    m_rootChildren.fill(kNone);
    if (m_nodeCount == 0) {
        return;
    }
    const std::uint32_t first = readLittleEndian<std::uint32_t>(m_records) & 0xFFFFFF;
    const std::uint32_t count = m_records[3];
    if (first > m_nodeCount || count > m_nodeCount - first) {
        return;
    }
    // Of two children by one byte, the first is the one found.
    for (std::uint32_t i = count; i-- > 0;) {
        m_rootChildren[m_records[std::size_t{first + i} * kRecordSize + 4]] = first + i;
    }
}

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
    if (m_nodes.size() + (word.size() - shared) > kMaxNodes ||
        m_nodes[m_path[shared]].childCount == 255) {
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

std::string WordTrie::Builder::build() {
    // Nodes were made parent first and, among siblings, in byte order. Each
    // node's children get a block of their own, in the order the nodes were
    // made, after the root: a node's number is its place in its parent's
    // block.
    const std::size_t count = m_nodes.size();
    std::vector<std::uint32_t> blockStart(count);
    std::uint32_t next = 1;
    for (std::size_t node = 0; node < count; ++node) {
        blockStart[node] = next;
        next += m_nodes[node].childCount;
    }
    std::vector<Node> number(count);
    number[kRoot] = kRoot;
    // The next free place of each node's block: parents are placed before
    // their children, so a node's own block is still untouched when it is.
    std::vector<std::uint32_t> cursor = blockStart;
    for (std::size_t node = 1; node < count; ++node) {
        number[node] = cursor[m_nodes[node].parent]++;
    }
    std::string records(count * kRecordSize, '\0');
    for (std::size_t node = 0; node < count; ++node) {
        const Made& made = m_nodes[node];
        std::string record;
        appendLittleEndian<std::uint32_t>(record, blockStart[node]);
        record.back() = static_cast<char>(made.childCount);
        record += static_cast<char>(made.letter);
        record += static_cast<char>(made.weight);
        records.replace(std::size_t{number[node]} * kRecordSize, kRecordSize, record);
    }
    *this = Builder();
    return records;
}

} // namespace velmora
