// Import and export of generated voices, each timed beside a plain copy of the
// same bytes into the same files in the same iteration.
//   op_ms         the operation
//   baseline_ms   the same bytes copied with no checks, the way the operation must
//                 write them (import: each file through a temporary file and a
//                 rename; export: through a temporary file, flushed to disk and renamed)
//   ratio         op_ms / baseline_ms (goal: at most 1.25)
//   plain_ms, ratio_plain: baseline writing the targets directly (no temporary file,
//                 no flush to disk)
//   peak_heap_kb  the most heap the operation held at once (counted at the C allocator,
//                 stdio's buffers included): flat as the voice grows tenfold
//   Run it with TMPDIR on a RAM disk (TMPDIR=/dev/shm) to compare the code rather
//   than the disk's writeback; on a disk the figures follow its queue.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#define TEMBRIX_ALLOC_METER_IMPL
#include "support/alloc_meter.h"
#include "lang/language.h"
#include "voice/export.h"
#include "voice/import.h"
#include "voice/voice_set.h"

namespace {

constexpr int kHeaderSize = 1356;

struct VoiceShape {
    const char* name;
    int samples;
    size_t sampleSize;  // average; sizes vary around it
};

const VoiceShape kVoices[] = {
    {"v135", 135, 30000},      // about 4 MB, a real voice's shape
    {"v10000", 10000, 400},    // about 4 MB in very many small samples
    {"v135big", 135, 300000},  // about 40 MB: memory must not follow
};

std::string g_root;

}  // namespace


namespace {

std::string voice_path(const VoiceShape& v) { return g_root + "/" + v.name + ".vpm"; }
std::string sample_base(const VoiceShape& v) { return g_root + "/" + v.name + "/sample"; }

size_t sample_size(const VoiceShape& v, int k) {
    return v.sampleSize - v.sampleSize / 4 + size_t(k * 7919) % (v.sampleSize / 2);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(x >> (8 * i));
}

// Writes the voice to disk a sample at a time.
void generate(const VoiceShape& v) {
    std::vector<unsigned char> head(kHeaderSize + 8 * size_t(v.samples), 0);
    std::memcpy(head.data(), "GARMIN\1\2", 8);
    put32(head, 8, 171057200);
    head[16] = kHeaderSize & 0xFF;
    head[17] = kHeaderSize >> 8;
    head[18] = 1;
    uint32_t offset = uint32_t(head.size());
    for (int k = 0; k < v.samples; ++k) {
        put32(head, kHeaderSize + 8 * size_t(k), offset);
        put32(head, kHeaderSize + 8 * size_t(k) + 4, uint32_t(sample_size(v, k)));
        offset += uint32_t(sample_size(v, k));
    }
    FILE* f = std::fopen(voice_path(v).c_str(), "wb");
    std::fwrite(head.data(), 1, head.size(), f);
    std::vector<unsigned char> s;
    for (int k = 0; k < v.samples; ++k) {
        s.assign(sample_size(v, k), (unsigned char)k);
        std::fwrite(s.data(), 1, s.size(), f);
    }
    std::fclose(f);
}

language_t language_of(const VoiceShape& v) {
    language_t lang;
    lang.key = "de";
    lang.HeaderSize = kHeaderSize;
    lang.SampleCount = v.samples;
    lang.Tatoo = 171057200;
    return lang;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void copy_range(FILE* src, uint64_t offset, uint64_t length, const std::string& to, std::vector<char>& buf,
                bool renamed) {
    const std::string temp = renamed ? to + ".baseline.tmp" : to;
    FILE* out = std::fopen(temp.c_str(), "wb");
    fseeko(src, off_t(offset), SEEK_SET);
    while (length) {
        const size_t n = std::fread(buf.data(), 1, std::min<uint64_t>(length, buf.size()), src);
        if (!n) break;
        std::fwrite(buf.data(), 1, n, out);
        length -= n;
    }
    std::fclose(out);
    if (renamed) std::rename(temp.c_str(), to.c_str());
}

// The import's bytes: header image and sample files, straight from a table read whole.
void baseline_import(const VoiceShape& v, bool renamed) {
    std::vector<char> buf(64 * 1024);
    FILE* src = std::fopen(voice_path(v).c_str(), "rb");
    std::vector<unsigned char> table(8 * size_t(v.samples));
    fseeko(src, kHeaderSize, SEEK_SET);
    if (std::fread(table.data(), 1, table.size(), src) != table.size()) std::abort();
    ::mkdir((g_root + "/" + v.name).c_str(), 0777);
    const std::string base = sample_base(v);
    copy_range(src, 0, kHeaderSize + 8, base + "_000.bin", buf, renamed);
    char name[32];
    for (int k = 0; k < v.samples; ++k) {
        uint32_t off, len;
        std::memcpy(&off, &table[8 * size_t(k)], 4);
        std::memcpy(&len, &table[8 * size_t(k) + 4], 4);
        std::snprintf(name, sizeof name, "_%03d.wav", k + 1);
        copy_range(src, off, len, base + name, buf, renamed);
    }
    std::fclose(src);
}

// The export's bytes: header, a table from the files' sizes, the files.
void baseline_export(const VoiceShape& v, const std::string& target, bool durable) {
    std::vector<char> buf(64 * 1024);
    const std::string base = sample_base(v);
    const std::string temp = durable ? target + ".baseline.tmp" : target;
    FILE* out = std::fopen(temp.c_str(), "wb");
    FILE* head = std::fopen((base + "_000.bin").c_str(), "rb");
    if (std::fread(buf.data(), 1, kHeaderSize, head) != size_t(kHeaderSize)) std::abort();
    std::fclose(head);
    std::fwrite(buf.data(), 1, kHeaderSize, out);
    std::vector<std::string> names;
    uint32_t offset = kHeaderSize + 8 * uint32_t(v.samples);
    char name[32];
    for (int k = 0; k < v.samples; ++k) {
        std::snprintf(name, sizeof name, "_%03d.wav", k + 1);
        names.push_back(base + name);
        struct stat st {};
        ::stat(names.back().c_str(), &st);
        const uint32_t entry[2] = {offset, uint32_t(st.st_size)};
        std::fwrite(entry, 1, sizeof entry, out);
        offset += uint32_t(st.st_size);
    }
    for (const std::string& n : names) {
        FILE* in = std::fopen(n.c_str(), "rb");
        size_t got;
        while ((got = std::fread(buf.data(), 1, buf.size(), in)) > 0) std::fwrite(buf.data(), 1, got, out);
        std::fclose(in);
    }
    if (durable) {
        std::fflush(out);
        ::fsync(::fileno(out));
    }
    std::fclose(out);
    if (durable) std::rename(temp.c_str(), target.c_str());
}

void report(benchmark::State& state, double op, double baseline, size_t peakGrowth) {
    const double n = double(state.iterations());
    state.counters["op_ms"] = 1000 * op / n;
    state.counters["baseline_ms"] = 1000 * baseline / n;
    state.counters["ratio"] = op / baseline;
    state.counters["peak_heap_kb"] = double(peakGrowth) / 1024;
}

void BM_Import(benchmark::State& state) {
    const VoiceShape& v = kVoices[state.range(0)];
    // All write over files that exist, as a repeated import does; the order
    // rotates so that none always follows the same other. The files then hold the
    // voice's bytes already, so the import compares them and writes nothing: this is
    // opening a voice again over its work folder (a first import is the fresh case
    // of bench_ui_load's BM_OpenVoiceFile).
    baseline_import(v, false);
    double op = 0, baseline = 0, plain = 0;
    size_t peakGrowth = 0;
    int first = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            const auto t = std::chrono::steady_clock::now();
            if (which == 0) {
                alloc_meter::start();
                const Result r = import_voice(voice_path(v));
                op += seconds_since(t);
                peakGrowth = std::max(peakGrowth, alloc_meter::peak());
                if (!r.ok()) state.SkipWithError("import failed");
            } else if (which == 1) {
                baseline_import(v, true);
                baseline += seconds_since(t);
            } else {
                baseline_import(v, false);
                plain += seconds_since(t);
            }
        }
        first = (first + 1) % 3;
    }
    report(state, op, baseline, peakGrowth);
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio_plain"] = op / plain;
    state.SetLabel(v.name);
}

void BM_Export(benchmark::State& state) {
    const VoiceShape& v = kVoices[state.range(0)];
    if (!import_voice(voice_path(v))) state.SkipWithError("cannot import");
    language_list_t catalogue;
    *catalogue.append("de") = language_of(v);
    const Expected<VoiceSet> set = VoiceSet::Load(sample_base(v), catalogue);
    if (!set || !set->Language()) return state.SkipWithError("cannot open the set");
    const std::string target = g_root + "/" + v.name + "_out.vpm";
    baseline_export(v, target, false);
    double op = 0, baseline = 0, plain = 0;
    size_t peakGrowth = 0;
    int first = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            const auto t = std::chrono::steady_clock::now();
            if (which == 0) {
                alloc_meter::start();
                const Result r = export_voice(*set, target);
                op += seconds_since(t);
                peakGrowth = std::max(peakGrowth, alloc_meter::peak());
                if (!r) state.SkipWithError("export failed");
            } else if (which == 1) {
                baseline_export(v, target, true);
                baseline += seconds_since(t);
            } else {
                baseline_export(v, target, false);
                plain += seconds_since(t);
            }
        }
        first = (first + 1) % 3;
    }
    report(state, op, baseline, peakGrowth);
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio_plain"] = op / plain;
    state.SetLabel(v.name);
}

BENCHMARK(BM_Import)->DenseRange(0, 2)->MinTime(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->DenseRange(0, 2)->MinTime(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tembrix-bench-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    g_root = buf.data();
    for (const VoiceShape& v : kVoices) generate(v);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
    return 0;
}
