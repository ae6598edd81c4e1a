// How likely each Cyrillic letter is after the letters before it in a
// Bulgarian word: letter n-grams counted over the word list, each form
// weighted by how much it is used, so that a word that is in no list is
// spelled with the letters Bulgarian puts there ("Hetski" Хетски, for the
// suffix -тски, rather than Хецки). The model is a trie of n-grams in the
// word data file, used where it lies.
#pragma once

#include "core/tocyrillic/WordTrie.h"

#include <cstdint>

namespace velmora {

class LetterModel {
public:
    // What stands before a word's first letter and after its last.
    static constexpr unsigned char kBoundary = ' ';
    // The byte of a context's child that holds what backing off from the
    // context costs.
    static constexpr unsigned char kBackOff = 0x01;
    // Costs are in eighths of a bit: -8 log2 of a probability.
    static constexpr int kUnitsPerBit = 8;
    // The most letters of context that are looked at.
    static constexpr int kMaxContext = 4;

    // No model: empty() is true.
    LetterModel() = default;
    // The model in a trie: a node per n-gram (context and letter) whose
    // weight is the letter's cost after the context, and per context a
    // child kBackOff whose weight is the cost of going to the context one
    // letter shorter.
    explicit LetterModel(const WordTrie& trie) : m_trie(trie) {}

    bool empty() const { return m_trie.nodeCount() <= 1; }
    // The n-grams, for tests and tools.
    const WordTrie& trie() const { return m_trie; }

    // The letters before, the newest in the low byte, a byte of 0 where
    // there is none; kBoundary at the word's start.
    using Context = std::uint32_t;
    static Context start() { return kBoundary; }
    static Context after(Context context, unsigned char letter) { return context << 8 | letter; }

    // The cost of letter (Windows-1251 а..я, or kBoundary for the word's
    // end) after context.
    int cost(Context context, unsigned char letter) const;

private:
    WordTrie m_trie;
};

} // namespace velmora
