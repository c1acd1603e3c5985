// wriggle-synth: renders Wriggle's sound effects and its music loop as WAV files.
//
// Usage: wriggle-synth OUTDIR
//
// Writes Button.wav, Move.wav, Eat.wav, Win.wav, Lose.wav and Song.wav into OUTDIR
// (created if missing): 16-bit PCM, mono, 44100 Hz. The output is the same on every run:
// all noise comes from a fixed-seed generator and nothing depends on the clock.
//
// Everything is plain additive synthesis: sine partials with envelopes, filtered noise for
// the crunchy and squishy parts, and for the music a small reverb run around the loop so
// that its tail wraps into the beginning and the file loops without a seam.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Small deterministic noise source (xorshift32), uniform in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// RBJ biquad, used as low-pass, high-pass or band-pass.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) { Set(kind, hz, q); }
    void Set(Kind kind, double hz, double q) {
        const double w = kTwoPi * hz / kSampleRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
            break;
        case Kind::BandPass:
            b0 = alpha; b1 = 0; b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack then exponential decay; a short linear release at the very end of `length`.
double PluckEnvelope(double t, double attack, double decayTau, double length, double release = 0.02) {
    if (t < 0 || t >= length) return 0;
    double e = t < attack ? t / attack : std::exp(-(t - attack) / decayTau);
    if (t > length - release) e *= (length - t) / release;
    return e;
}

// Adds `value` at `index` of `out`; wraps around the end when `wrap` is set (for loops).
void Mix(Buffer& out, long index, double value, bool wrap) {
    const long n = static_cast<long>(out.size());
    if (wrap) {
        index %= n;
        if (index < 0) index += n;
        out[static_cast<std::size_t>(index)] += value;
    } else if (index >= 0 && index < n) {
        out[static_cast<std::size_t>(index)] += value;
    }
}

struct Partial {
    double ratio;  // frequency relative to the note
    double gain;
    double decayScale;  // this partial decays decayScale times as fast
};

// A bell- or pluck-like tone made of a few sine partials.
void AddTone(Buffer& out, double start, double hz, double length, double gain, double attack, double decayTau,
             const std::vector<Partial>& partials, bool wrap = false, double vibratoHz = 0,
             double vibratoDepth = 0, double glideSemitones = 0) {
    const int first = Samples(start);
    const int count = Samples(length);
    std::vector<double> phase(partials.size(), 0.0);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double f = hz * std::pow(2.0, glideSemitones * (t / length) / 12.0);
        if (vibratoDepth > 0) {
            const double depth = vibratoDepth * std::min(1.0, t / 0.15);
            f *= 1.0 + depth * std::sin(kTwoPi * vibratoHz * t);
        }
        double v = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& part = partials[p];
            phase[p] += kTwoPi * f * part.ratio / kSampleRate;
            if (phase[p] > kTwoPi) phase[p] -= kTwoPi;
            const double env = PluckEnvelope(t, attack, decayTau / part.decayScale, length);
            v += part.gain * env * std::sin(phase[p]);
        }
        Mix(out, first + i, gain * v, wrap);
    }
}

// A burst of band-passed noise with a fast attack and exponential decay.
void AddNoiseBurst(Buffer& out, Noise& noise, double start, double length, double gain, double centreHz,
                   double endHz, double q, double decayTau, bool wrap = false) {
    Biquad filter(Biquad::Kind::BandPass, centreHz, q);
    const int first = Samples(start);
    const int count = Samples(length);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (endHz != centreHz && i % 32 == 0) {
            const double hz = centreHz * std::pow(endHz / centreHz, t / length);
            filter.Set(Biquad::Kind::BandPass, hz, q);
        }
        const double env = PluckEnvelope(t, 0.002, decayTau, length, 0.005);
        Mix(out, first + i, gain * env * filter.Process(noise.Next()), wrap);
    }
}

void Normalize(Buffer& buffer, double peak) {
    double maxAbs = 0;
    for (double v : buffer) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs <= 0) return;
    const double k = peak / maxAbs;
    for (double& v : buffer) v *= k;
}

// Short fades so that an effect starts and ends on silence.
void Fade(Buffer& buffer, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(buffer.size());
    const int in = std::min(n, Samples(inSeconds));
    const int out = std::min(n, Samples(outSeconds));
    for (int i = 0; i < in; ++i) buffer[static_cast<std::size_t>(i)] *= static_cast<double>(i) / in;
    for (int i = 0; i < out; ++i) buffer[static_cast<std::size_t>(n - 1 - i)] *= static_cast<double>(i) / out;
}

void RemoveDc(Buffer& buffer) {
    // One-pole high-pass at about 20 Hz.
    const double r = 1.0 - kTwoPi * 20.0 / kSampleRate;
    double x1 = 0, y1 = 0;
    for (double& v : buffer) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

// ---------------------------------------------------------------------------
// The sounds
// ---------------------------------------------------------------------------

// A short, friendly blip: a falling two-partial tone with a tiny tick at the start.
Buffer MakeButton() {
    Buffer out(static_cast<std::size_t>(Samples(0.09)), 0.0);
    Noise noise(0xB077u);
    AddTone(out, 0.0, 1250.0, 0.09, 0.8, 0.002, 0.022, {{1.0, 1.0, 1.0}, {2.0, 0.25, 1.6}}, false, 0, 0, -5.0);
    AddTone(out, 0.0, 625.0, 0.06, 0.35, 0.002, 0.018, {{1.0, 1.0, 1.0}});
    AddNoiseBurst(out, noise, 0.0, 0.006, 0.25, 4500.0, 4500.0, 0.9, 0.002);
    Normalize(out, 0.5);
    Fade(out, 0.001, 0.01);
    return out;
}

// A soft, squishy step: a low wobbling thump and a short wet smack of filtered noise.
Buffer MakeMove() {
    Buffer out(static_cast<std::size_t>(Samples(0.11)), 0.0);
    Noise noise(0x5A17u);
    AddTone(out, 0.0, 190.0, 0.11, 1.0, 0.006, 0.03, {{1.0, 1.0, 1.0}, {2.0, 0.15, 1.5}}, false, 28.0, 0.06,
            -7.0);
    AddNoiseBurst(out, noise, 0.004, 0.07, 0.9, 1400.0, 420.0, 2.5, 0.02);
    // Low-pass the whole thing so it stays soft even when played on every step.
    Biquad lp(Biquad::Kind::LowPass, 2200.0, 0.7);
    for (double& v : out) v = lp.Process(v);
    RemoveDc(out);
    Normalize(out, 0.42);
    Fade(out, 0.002, 0.02);
    return out;
}

// A bright, crunchy pop: an upward pop, a few crunch grains and a little sparkle.
Buffer MakeEat() {
    Buffer out(static_cast<std::size_t>(Samples(0.26)), 0.0);
    Noise noise(0xEA7u);
    // pop
    AddTone(out, 0.0, 330.0, 0.08, 0.9, 0.002, 0.03, {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.4}}, false, 0, 0, 17.0);
    // crunch: grains of bright noise at slightly uneven spacing
    const std::array<double, 5> at{0.010, 0.042, 0.068, 0.101, 0.128};
    const std::array<double, 5> hz{3200.0, 2600.0, 3800.0, 2900.0, 3400.0};
    const std::array<double, 5> level{1.0, 0.85, 0.7, 0.5, 0.35};
    for (std::size_t i = 0; i < at.size(); ++i)
        AddNoiseBurst(out, noise, at[i], 0.024, 0.9 * level[i], hz[i], hz[i] * 0.7, 1.6, 0.007);
    // sparkle
    const std::vector<Partial> bell{{1.0, 1.0, 1.0}, {2.76, 0.25, 2.0}};
    AddTone(out, 0.03, MidiToHz(88), 0.2, 0.16, 0.003, 0.06, bell);   // E6
    AddTone(out, 0.07, MidiToHz(93), 0.18, 0.12, 0.003, 0.05, bell);  // A6
    RemoveDc(out);
    Normalize(out, 0.6);
    Fade(out, 0.001, 0.03);
    return out;
}

// A rising happy arpeggio that lands on a bright chord.
Buffer MakeWin() {
    const double length = 1.05;
    Buffer out(static_cast<std::size_t>(Samples(length)), 0.0);
    const std::vector<Partial> bell{{1.0, 1.0, 1.0}, {2.0, 0.35, 1.6}, {3.0, 0.12, 2.4}, {4.01, 0.05, 3.0}};
    const std::array<int, 5> notes{72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.085 * static_cast<double>(i);
        AddTone(out, start, MidiToHz(notes[i]), length - start, 0.5, 0.004, 0.22, bell);
    }
    // final chord, held with a soft vibrato
    for (int note : {84, 88, 91}) {  // C6 E6 G6
        AddTone(out, 0.45, MidiToHz(note), length - 0.45, 0.32, 0.01, 0.32, bell, false, 5.5, 0.003);
    }
    // a low root underneath for warmth
    AddTone(out, 0.45, MidiToHz(60), length - 0.45, 0.35, 0.01, 0.3, {{1.0, 1.0, 1.0}, {2.0, 0.2, 1.5}});
    Normalize(out, 0.6);
    Fade(out, 0.001, 0.25);
    return out;
}

// Falling, sad tones: three steps down and a last drooping note.
Buffer MakeLose() {
    const double length = 1.05;
    Buffer out(static_cast<std::size_t>(Samples(length)), 0.0);
    const std::vector<Partial> soft{{1.0, 1.0, 1.0}, {2.0, 0.18, 1.3}, {3.0, 0.22, 1.6}, {5.0, 0.05, 2.0}};
    const std::array<int, 3> notes{67, 66, 65};  // G4 F#4 F4
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.2 * static_cast<double>(i);
        AddTone(out, start, MidiToHz(notes[i]), 0.26, 0.5, 0.015, 0.16, soft, false, 5.0, 0.004);
    }
    // the last note droops a semitone with a slow vibrato
    AddTone(out, 0.6, MidiToHz(64), length - 0.6, 0.55, 0.02, 0.3, soft, false, 4.5, 0.008, -1.0);
    Biquad lp(Biquad::Kind::LowPass, 2600.0, 0.7);
    for (double& v : out) v = lp.Process(v);
    Normalize(out, 0.55);
    Fade(out, 0.002, 0.2);
    return out;
}

// A small Schroeder reverb run around a loop: the loop is processed several times in a row and
// the last pass is kept, so the tail of the end flows into the beginning.
void LoopReverb(Buffer& loop, double wet) {
    const std::array<int, 4> combLen{1557, 1617, 1491, 1422};
    const std::array<int, 2> allpassLen{556, 441};
    std::array<std::vector<double>, 4> comb;
    std::array<std::size_t, 4> combPos{};
    std::array<double, 4> combLow{};
    std::array<std::vector<double>, 2> allpass;
    std::array<std::size_t, 2> allpassPos{};
    for (std::size_t i = 0; i < comb.size(); ++i) comb[i].assign(static_cast<std::size_t>(combLen[i]), 0.0);
    for (std::size_t i = 0; i < allpass.size(); ++i)
        allpass[i].assign(static_cast<std::size_t>(allpassLen[i]), 0.0);
    const double feedback = 0.8;
    const double damp = 0.3;
    Buffer result(loop.size(), 0.0);
    const int passes = 3;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t n = 0; n < loop.size(); ++n) {
            const double in = loop[n] * 0.25;
            double acc = 0;
            for (std::size_t c = 0; c < comb.size(); ++c) {
                const double y = comb[c][combPos[c]];
                combLow[c] = y * (1 - damp) + combLow[c] * damp;
                comb[c][combPos[c]] = in + combLow[c] * feedback;
                combPos[c] = (combPos[c] + 1) % comb[c].size();
                acc += y;
            }
            for (std::size_t a = 0; a < allpass.size(); ++a) {
                const double buf = allpass[a][allpassPos[a]];
                const double y = -acc + buf;
                allpass[a][allpassPos[a]] = acc + buf * 0.5;
                allpassPos[a] = (allpassPos[a] + 1) % allpass[a].size();
                acc = y;
            }
            if (pass == passes - 1) result[n] = loop[n] + wet * acc;
        }
    }
    loop = std::move(result);
}

// A calm music loop: 4 bars at 80 beats per minute (12 s), a kalimba-like melody over soft
// pads and a round bass. Notes that ring past the end are wrapped into the beginning.
Buffer MakeSong() {
    constexpr double kBeat = 60.0 / 80.0;
    constexpr int kBeats = 16;
    Buffer out(static_cast<std::size_t>(Samples(kBeat * kBeats)), 0.0);
    Noise noise(0x50A6u);

    struct Note {
        double beat;
        int midi;
        double beats;
    };
    // chords: Cmaj7, Am7, Fmaj7, G6
    const std::array<std::array<int, 4>, 4> chords{{{60, 64, 67, 71}, {57, 60, 64, 67}, {57, 60, 65, 69},
                                                    {59, 62, 67, 64}}};
    const std::array<int, 4> roots{36, 33, 29, 31};  // C2 A1 F1 G1
    const std::array<int, 4> fifths{43, 40, 36, 38};  // G2 E2 C2 D2

    // pads: two slightly detuned sines per chord tone, slow swell, overlapping into the next bar
    const std::vector<Partial> pad{{1.0, 1.0, 1.0}, {1.003, 0.8, 1.0}, {2.0, 0.1, 1.0}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int midi : chords[static_cast<std::size_t>(bar)]) {
            const double start = bar * 4 * kBeat;
            const int first = Samples(start);
            const double length = 4 * kBeat + 0.6;
            const int count = Samples(length);
            const double hz = MidiToHz(midi);
            double p0 = 0, p1 = 0, p2 = 0;
            for (int i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                double env = std::min(1.0, t / 0.7);
                const double fadeStart = 4 * kBeat - 0.2;
                if (t > fadeStart) env *= std::max(0.0, 1.0 - (t - fadeStart) / 0.8);
                p0 += kTwoPi * hz * pad[0].ratio / kSampleRate;
                p1 += kTwoPi * hz * pad[1].ratio / kSampleRate;
                p2 += kTwoPi * hz * pad[2].ratio / kSampleRate;
                const double v = pad[0].gain * std::sin(p0) + pad[1].gain * std::sin(p1) + pad[2].gain * std::sin(p2);
                Mix(out, first + i, 0.045 * env * v, true);
            }
        }
    }

    // bass: root on beat 1, fifth on beat 3, round and plucked
    const std::vector<Partial> bass{{1.0, 1.0, 1.0}, {2.0, 0.3, 1.5}, {3.0, 0.08, 2.0}};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4 * kBeat;
        AddTone(out, start, MidiToHz(roots[static_cast<std::size_t>(bar)]), 2 * kBeat, 0.32, 0.012, 0.9, bass, true);
        AddTone(out, start + 2 * kBeat, MidiToHz(fifths[static_cast<std::size_t>(bar)]), 2 * kBeat, 0.24, 0.012,
                0.8, bass, true);
    }

    // melody
    const std::vector<Note> melody{
        {0.0, 76, 1.0},  {1.0, 79, 0.5},  {1.5, 81, 0.5},  {2.0, 79, 1.0},  {3.0, 76, 0.5},  {3.5, 74, 0.5},
        {4.0, 72, 1.0},  {5.0, 76, 0.5},  {5.5, 74, 0.5},  {6.0, 72, 1.5},  {7.5, 69, 0.5},
        {8.0, 69, 0.5},  {8.5, 72, 0.5},  {9.0, 77, 1.0},  {10.0, 76, 0.5}, {10.5, 72, 0.5}, {11.0, 69, 1.0},
        {12.0, 71, 0.5}, {12.5, 74, 0.5}, {13.0, 79, 1.0}, {14.0, 77, 0.5}, {14.5, 74, 0.5}, {15.0, 74, 1.0},
    };
    const std::vector<Partial> kalimba{{1.0, 1.0, 1.0}, {2.0, 0.12, 2.0}, {4.2, 0.1, 4.0}};
    for (const Note& n : melody) {
        const double start = n.beat * kBeat;
        const double length = std::max(0.5, n.beats * kBeat + 0.45);
        AddTone(out, start, MidiToHz(n.midi), length, 0.2, 0.004, 0.45, kalimba, true);
    }
    // a quiet echo of the melody an octave up, half a beat late
    for (const Note& n : melody) {
        const double start = (n.beat + 0.5) * kBeat;
        AddTone(out, start, MidiToHz(n.midi + 12), 0.6, 0.035, 0.004, 0.25, kalimba, true);
    }

    // soft shaker on the off-beats
    for (int b = 0; b < kBeats; ++b)
        AddNoiseBurst(out, noise, (b + 0.5) * kBeat, 0.06, 0.05, 6500.0, 6500.0, 0.8, 0.018, true);

    LoopReverb(out, 0.35);
    Normalize(out, 0.3);
    return out;
}

// ---------------------------------------------------------------------------
// WAV output
// ---------------------------------------------------------------------------

void PutU16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void PutU32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    PutU32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);                 // chunk size
    PutU16(b, 1);                  // PCM
    PutU16(b, 1);                  // mono
    PutU32(b, kSampleRate);        // sample rate
    PutU32(b, kSampleRate * 2);    // byte rate
    PutU16(b, 2);                  // block align
    PutU16(b, 16);                 // bits per sample
    PutTag(b, "data");
    PutU32(b, dataBytes);
    for (double v : samples) {
        const long s = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        PutU16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wriggle-synth OUTDIR\n"
                             "writes Button.wav, Move.wav, Eat.wav, Win.wav, Lose.wav and Song.wav\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "wriggle-synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    struct Output {
        const char* name;
        Buffer (*make)();
    };
    const std::array<Output, 6> outputs{{{"Button", MakeButton},
                                         {"Move", MakeMove},
                                         {"Eat", MakeEat},
                                         {"Win", MakeWin},
                                         {"Lose", MakeLose},
                                         {"Song", MakeSong}}};
    int failures = 0;
    for (const Output& o : outputs) {
        const std::filesystem::path path = dir / (std::string(o.name) + ".wav");
        const Buffer samples = o.make();
        if (!WriteWav(path, samples)) {
            std::fprintf(stderr, "wriggle-synth: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %.3f s\n", path.string().c_str(), static_cast<double>(samples.size()) / kSampleRate);
    }
    return failures == 0 ? 0 : 1;
}
