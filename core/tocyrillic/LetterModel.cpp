#include "core/tocyrillic/LetterModel.h"

#include <string_view>

namespace velmora {

namespace {

// The cost of a letter that the model has never seen at all.
constexpr int kUnseen = 127;

} // namespace

int LetterModel::cost(Context context, unsigned char letter) const {
    // The context's letters, the oldest first.
    char letters[kMaxContext];
    int length = 0;
    for (int shift = 8 * (kMaxContext - 1); shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>(context >> shift & 0xFF);
        if (byte != 0 || length > 0) {
            letters[length++] = byte;
        }
    }
    // The longest context that the letter was seen after, each longer one
    // that it was not seen after adding what backing off from it costs.
    int total = 0;
    for (int used = length; used >= 0; --used) {
        const WordTrie::Node node =
            m_trie.find(std::string_view(letters + (length - used), std::size_t(used)));
        if (node == WordTrie::kNone) {
            continue;
        }
        const WordTrie::Node next = m_trie.child(node, letter);
        if (next != WordTrie::kNone && m_trie.weight(next) != WordTrie::kNotAWord) {
            return total + m_trie.weight(next);
        }
        const WordTrie::Node backOff = m_trie.child(node, kBackOff);
        if (backOff != WordTrie::kNone && m_trie.weight(backOff) != WordTrie::kNotAWord) {
            total += m_trie.weight(backOff);
        }
    }
    return total + kUnseen;
}

} // namespace velmora
