#include "convert/ima_adpcm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kStepSize[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kHeaderBytesPerChannel = 4;
constexpr int kSamplesPerGroup = 8;

struct Channel {
    int predicted = 0;
    int index = 0;

    // The nibble whose decoded value comes nearest `sample`; the state follows the
    // decoder exactly, so encoder and decoder never drift apart.
    uint8_t encode(int sample) {
        const int step = kStepSize[index];
        int diff = sample - predicted;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        // The decoder's delta: step/8 plus step, step/2, step/4 for bits 2, 1, 0.
        int delta = step >> 3;
        if (diff >= step) {
            code |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            code |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            code |= 1;
            delta += step >> 2;
        }
        predicted = std::clamp(predicted + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexAdjust[code], 0, 88);
        return code;
    }

    int decode(uint8_t code) {
        const int step = kStepSize[index];
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        predicted = std::clamp(predicted + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexAdjust[code], 0, 88);
        return predicted;
    }
};

// The codes of one channel's block and the step index it starts from.
struct BlockCodes {
    int index = 0;
    std::vector<uint8_t> codes;
};

// A search over the codes of a block (a trellis): where the plain encoder takes the
// nearest code at each sample and lives with where the step goes, this keeps the
// kPaths best decoder states at each sample, each with the code that led there, and
// keeps the path of least squared error to the end. It starts from every step index,
// so the block starts from the one that suits its first samples.
class Trellis {
public:
    BlockCodes encode(int header, const std::vector<int>& target, size_t real) {
        const size_t n = target.size();
        // The states after each sample in one array, kPaths a sample: it is set up once
        // for all blocks. Before the first sample, every step index.
        if (m_nodes.size() < n * kPaths) m_nodes.resize(n * kPaths);
        m_count.assign(n + 1, 0);
        for (int i = 0; i <= 88; ++i) m_first[i] = Node{0, int16_t(header), uint8_t(i), 0, -1};
        m_count[0] = 89;
        for (size_t t = 0; t < n; ++t) {
            ++m_stamp;
            m_unique.clear();
            const Node* from = layer(t);
            const bool counts = t < real;
            const int sample = target[t];
            for (size_t p = 0; p < m_count[t]; ++p) {
                const Node& node = from[p];
                Channel probe{node.predicted, node.index};
                const uint8_t nearest = probe.encode(sample);
                // The nearest code, its neighbours in size, and near zero the other sign too.
                const int sign = nearest & 8, size = nearest & 7;
                for (int m = std::max(0, size - 1); m <= std::min(7, size + 1); ++m)
                    add(node, int16_t(p), uint8_t(sign | m), sample, counts);
                if (size <= 1)
                    for (int m = 0; m <= 1; ++m) add(node, int16_t(p), uint8_t((sign ^ 8) | m), sample, counts);
            }
            auto cheaper = [](const Node& x, const Node& y) { return x.cost < y.cost; };
            if (m_unique.size() > kPaths)
                std::nth_element(m_unique.begin(), m_unique.begin() + long(kPaths), m_unique.end(), cheaper);
            m_count[t + 1] = std::min(kPaths, m_unique.size());
            std::copy(m_unique.begin(), m_unique.begin() + long(m_count[t + 1]), layer(t + 1));
        }
        // Back from the best end.
        const Node* last = layer(n);
        size_t best = 0;
        for (size_t p = 1; p < m_count[n]; ++p)
            if (last[p].cost < last[best].cost) best = p;
        BlockCodes result;
        result.codes.resize(n);
        int at = int(best);
        for (size_t t = n; t > 0; --t) {
            const Node& node = layer(t)[at];
            result.codes[t - 1] = node.code;
            at = node.parent;
        }
        result.index = m_first[at].index;
        return result;
    }

private:
    static constexpr size_t kPaths = 32;
    static constexpr size_t kSlots = 1024;  // a power of two, above the 89 x 5 ways of the first sample
    struct Node {
        int64_t cost;  // squared error so far, in 16-bit steps
        int16_t predicted;
        uint8_t index;
        uint8_t code;
        int16_t parent;
    };

    // The state `code` leads to from `from`; of two ways to one decoder state at a
    // sample only the cheaper is kept, as their futures are the same.
    void add(const Node& from, int16_t parent, uint8_t code, int sample, bool counts) {
        Channel state{from.predicted, from.index};
        const int decoded = state.decode(code);
        const int64_t e = counts ? int64_t(decoded - sample) : 0;
        const Node node{from.cost + e * e, int16_t(state.predicted), uint8_t(state.index), code, parent};
        size_t slot = (uint32_t(state.predicted + 32768) * 89u + uint32_t(state.index)) * 2654435761u % kSlots;
        for (;; slot = (slot + 1) % kSlots) {
            if (m_seenStamp[slot] != m_stamp) {
                m_seenStamp[slot] = m_stamp;
                m_seen[slot] = uint16_t(m_unique.size());
                m_unique.push_back(node);
                return;
            }
            Node& met = m_unique[m_seen[slot]];
            if (met.predicted == node.predicted && met.index == node.index) {
                if (node.cost < met.cost) met = node;
                return;
            }
        }
    }

    Node* layer(size_t t) { return t == 0 ? m_first : &m_nodes[(t - 1) * kPaths]; }

    Node m_first[89];
    std::vector<Node> m_nodes;
    std::vector<size_t> m_count;
    std::vector<Node> m_unique;
    uint16_t m_seen[kSlots] = {};
    uint32_t m_seenStamp[kSlots] = {};
    uint32_t m_stamp = 0;
};

}  // namespace

int ima_samples_per_block(int blockAlign, int channels) {
    if (channels < 1 || blockAlign < kHeaderBytesPerChannel * channels) return 0;
    return (blockAlign - kHeaderBytesPerChannel * channels) * 2 / channels + 1;
}

std::vector<uint8_t> ima_adpcm_encode(const int16_t* pcm, size_t frames, int channels, int blockAlign) {
    std::vector<uint8_t> out;
    const int perBlock = ima_samples_per_block(blockAlign, channels);
    if (perBlock < 1 || frames == 0) return out;
    const size_t ch = size_t(channels);
    const size_t blocks = (frames + size_t(perBlock) - 1) / size_t(perBlock);
    out.reserve(blocks * size_t(blockAlign));
    const size_t groups = size_t(perBlock - 1) / kSamplesPerGroup;
    std::vector<int> target(size_t(perBlock) - 1);
    std::vector<BlockCodes> codes(ch);
    Trellis trellis;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * size_t(perBlock);
        // Samples past the end pad the last block; they cost nothing, so any code does.
        const size_t real = frames > first + 1 ? std::min(target.size(), frames - first - 1) : 0;
        for (size_t c = 0; c < ch; ++c) {
            for (size_t k = 0; k < target.size(); ++k)
                target[k] = first + 1 + k < frames ? pcm[(first + 1 + k) * ch + c] : 0;
            codes[c] = trellis.encode(pcm[first * ch + c], target, real);
            // The header: the first sample, stored exactly, and the step index chosen for the block.
            const uint16_t v = uint16_t(pcm[first * ch + c]);
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(codes[c].index));
            out.push_back(0);
        }
        for (size_t g = 0; g < groups; ++g)
            for (size_t c = 0; c < ch; ++c)
                for (size_t k = 0; k < kSamplesPerGroup; k += 2) {
                    const size_t at = g * kSamplesPerGroup + k;
                    out.push_back(uint8_t(codes[c].codes[at] | (codes[c].codes[at + 1] << 4)));
                }
    }
    return out;
}

std::vector<int16_t> ima_adpcm_decode(const uint8_t* data, size_t size, int channels, int blockAlign,
                                      size_t maxFrames) {
    std::vector<int16_t> out;
    const size_t ch = size_t(std::max(channels, 0)), header = kHeaderBytesPerChannel * ch, group = 4 * ch;
    if (ch == 0 || blockAlign <= 0 || size_t(blockAlign) < header) return out;
    // Frames of every block, the last one as far as its whole groups go.
    auto framesIn = [&](size_t bytes) { return bytes < header ? 0 : 1 + (bytes - header) / group * kSamplesPerGroup; };
    const size_t whole = size / size_t(blockAlign);
    size_t total = whole * framesIn(size_t(blockAlign)) + framesIn(size % size_t(blockAlign));
    if (maxFrames) total = std::min(total, maxFrames);
    out.resize(total * ch);
    int16_t* to = out.data();
    int16_t* const end = to + out.size();
    std::vector<Channel> state(ch);
    for (size_t at = 0; size - at >= header && to < end;) {
        const size_t block = std::min(size - at, size_t(blockAlign));
        const uint8_t* p = data + at;
        for (size_t c = 0; c < ch; ++c) {
            state[c].predicted = int16_t(uint16_t(p[4 * c] | (p[4 * c + 1] << 8)));
            state[c].index = std::min<int>(p[4 * c + 2], 88);
            to[c] = int16_t(state[c].predicted);
        }
        to += ch;
        // Whole groups only: 8 samples of every channel, 4 bytes each, channels taking turns.
        for (size_t g = header; block - g >= group && to < end; g += group) {
            const size_t room = std::min<size_t>(kSamplesPerGroup, size_t(end - to) / ch);
            for (size_t c = 0; c < ch; ++c) {
                const uint8_t* q = p + g + 4 * c;
                for (size_t k = 0; k < room; ++k) {
                    const uint8_t b = q[k / 2];
                    to[k * ch + c] = int16_t(state[c].decode(k % 2 ? b >> 4 : b & 0x0F));
                }
            }
            to += room * ch;
        }
        at += block;
    }
    return out;
}
