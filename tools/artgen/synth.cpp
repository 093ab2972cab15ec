/*
 * Builds a sound by adding voices into one float buffer and then treating the whole mix. Render
 * sizes the buffer and calls AddVoice for each voice, which computes pitch, waveform, filter and
 * envelope sample by sample. Echo comes next, then scaling to the peak, then edge fades; scaling
 * has to follow the echo because the echo can raise the peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "biquad.h"
#include "rng.h"

namespace pp::artgen {

namespace {

constexpr float kTwoPi = 6.28318530718f;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

Wave ParseWave(const std::string& name) {
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw RecipeError("unknown wave \"" + name + "\"");
}

// Band-limited step correction (polyBLEP) that keeps square and saw waves from sounding harsh.
float PolyBlep(float t, float dt) {
  // Here t is the phase and dt the phase step per sample, so only samples within one step of the
  // wrap change. With dt 0.1, t 0.05 gives -0.25 and t 0.95 gives 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

float Oscillate(Wave wave, float phase, float dt) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // Runs from -1 at phase 0 to 1 at phase 0.5 and back.
      return 1 - 4 * std::abs(phase - 0.5f);
    case Wave::Square: {
      float v = phase < 0.5f ? 1.0f : -1.0f;
      // The square jumps up at phase 0 and down at 0.5, hence a second correction, shifted by half
      // a cycle and subtracted.
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
      return v * 0.7f;
    }
    case Wave::Saw:
      return (2 * phase - 1 - PolyBlep(phase, dt)) * 0.7f;
    // AddVoice draws noise from its random generator and does not call this for it.
    case Wave::Noise:
      return 0;
  }
  return 0;
}

// Value between a and b at share t of the way; exponential suits pitch and cutoff sweeps.
float Sweep(Vec2 ends, float t, bool exponential) {
  // Equal steps in t give equal ratios: 200 to 800 passes 400 halfway, where the linear form gives
  // 500. An end at or below zero has no usable ratio and falls back to linear.
  if (exponential && ends.x > 0 && ends.y > 0) return ends.x * std::pow(ends.y / ends.x, t);
  return ends.x + (ends.y - ends.x) * t;
}

}  // namespace

void Synth::AddVoice(std::vector<float>& out, const Json& v, float soundLength) {
  if (v.contains("notes")) {
    const Json& notes = v["notes"];
    if (!notes.is_array()) throw RecipeError("\"notes\" must be a list of [start, freq, length]");
    float base = NumberOr(v, "start", 0);
    for (const Json& n : notes) {
      if (!n.is_array() || n.size() != 3) throw RecipeError("a note is [start, freq, length]");
      // Each note becomes a copy of the voice without "notes", so the recursion goes one level
      // deep. Note starts are relative: voice start 0.5 plus note start 0.25 plays at 0.75.
      Json one = v;
      one.erase("notes");
      one["start"] = base + n[0].get<float>();
      one["freq"] = n[1];
      one["length"] = n[2];
      AddVoice(out, one, soundLength);
    }
    return;
  }
  Wave wave = ParseWave(StringOr(v, "wave", "sine"));
  float start = NumberOr(v, "start", 0);
  // By default a voice lasts to the end of the sound, so one starting at or after the end needs
  // its own length or is rejected.
  float length = NumberOr(v, "length", soundLength - start);
  if (start < 0 || length <= 0) throw RecipeError("a voice needs start >= 0 and length > 0");
  Vec2 freq = RangeOr(v, "freq", {440, 440});
  bool expSweep = StringOr(v, "sweep", "exp") == "exp";
  float level = NumberOr(v, "level", 1), attack = std::max(NumberOr(v, "attack", 0.005f), 1e-4f);
  // With a decay the voice dies away to silence unless sustain is given; without one it holds full
  // level.
  float decay = NumberOr(v, "decay", 0), sustain = NumberOr(v, "sustain", decay > 0 ? 0 : 1);
  float release = std::clamp(NumberOr(v, "release", 0.02f), 1e-4f, length);
  Json vib = v.value("vibrato", Json::object());
  float vibRate = NumberOr(vib, "rate", 0), vibDepth = NumberOr(vib, "depth", 0);
  std::vector<std::pair<float, float>> partials;
  if (v.contains("partials")) {
    for (const Json& p : v["partials"]) {
      // Each pair is a frequency multiple and its level.
      Vec2 pr = ToVec2(p);
      partials.emplace_back(pr.x, pr.y);
    }
  } else {
    partials.emplace_back(1.0f, 1.0f);
  }
  std::optional<Biquad> filter;
  Vec2 cutoff;
  if (v.contains("filter")) {
    const Json& f = v["filter"];
    filter.emplace(Biquad::ParseType(StringOr(f, "type", "lowpass")), NumberOr(f, "q", 0.707f),
                   static_cast<float>(kSampleRate));
    cutoff = RangeOr(f, "cutoff", {2000, 2000});
    if (!(NumberOr(f, "q", 0.707f) > 0)) throw RecipeError("filter q must be > 0");
  }
  Rng rng(static_cast<uint64_t>(IntOr(v, "seed", 7)));
  std::vector<float> phases(partials.size(), 0.0f);
  int first = static_cast<int>(std::lround(start * kSampleRate));
  int count = static_cast<int>(std::lround(length * kSampleRate));
  // Samples past the end of the buffer are dropped, so an overlong voice is cut before its release
  // finishes.
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / kSampleRate, share = t / length;
    float f = Sweep(freq, share, expSweep);
    // Depth is in semitones: 12 swings the pitch an octave up and down.
    if (vibDepth != 0) f *= std::pow(2.0f, vibDepth / 12.0f * std::sin(kTwoPi * vibRate * t));
    float sample = 0;
    if (wave == Wave::Noise) {
      sample = rng.Range(-1, 1);
    } else {
      for (size_t k = 0; k < partials.size(); ++k) {
        // Capping the step holds a partial below half the sample rate; the highest pitch is about
        // 9922 Hz.
        float dt = std::min(f * partials[k].first / kSampleRate, 0.45f);
        sample += Oscillate(wave, phases[k], dt) * partials[k].second;
        // Phase is accumulated, not computed from t, so sweeps and vibrato bend the pitch without
        // jumps in the wave.
        phases[k] += dt;
        phases[k] -= std::floor(phases[k]);
      }
    }
    if (filter) {
      // The cutoff moves every 16 samples, about 0.7 ms, and i = 0 sets it before the first sample
      // is filtered.
      if (i % 16 == 0) filter->SetCutoff(Sweep(cutoff, share, true));
      sample = filter->Process(sample);
    }
    float env = std::min(1.0f, t / attack);
    // Falls from 1 towards sustain; with sustain 0, about 0.37 is left after one decay time.
    if (decay > 0) env *= sustain + (1 - sustain) * std::exp(-t / decay);
    env *= std::min(1.0f, (length - t) / release);
    out[first + i] += sample * env * level;
  }
}

std::vector<float> Synth::Render(const Json& sound) {
  float length = RequiredNumber(sound, "length");
  if (!(length > 0 && length <= 10)) throw RecipeError("\"length\" must be 0..10 seconds");
  std::vector<float> out(static_cast<size_t>(std::lround(length * kSampleRate)), 0.0f);
  const Json& voices = Required(sound, "voices");
  if (!voices.is_array() || voices.empty())
    throw RecipeError("\"voices\" must be a non-empty list");
  for (size_t i = 0; i < voices.size(); ++i) {
    try {
      AddVoice(out, voices[i], length);
    } catch (const std::exception& e) {
      throw RecipeError("voice " + std::to_string(i) + ": " + e.what());
    }
  }
  if (sound.contains("echo")) {
    const Json& echo = sound["echo"];
    size_t delay =
        static_cast<size_t>(std::max(1.0f, NumberOr(echo, "delay", 0.12f) * kSampleRate));
    float feedback = std::clamp(NumberOr(echo, "feedback", 0.3f), 0.0f, 0.9f);
    // Going forwards reads samples that already hold echoes, so feedback 0.3 repeats at 0.3, then
    // 0.09. The delay of at least one sample keeps the source behind i.
    for (size_t i = delay; i < out.size(); ++i) out[i] += out[i - delay] * feedback;
  }
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  float target = std::clamp(NumberOr(sound, "peak", 0.7f), 0.05f, 0.95f);
  // A practically silent mix is left alone, as dividing by its peak would blow it up.
  if (peak > 1e-6f)
    for (float& s : out) s *= target / peak;
  // Short fades keep the first and last sample at rest (no click, and loops join cleanly).
  size_t fade = std::min<size_t>(out.size() / 2, kSampleRate / 500);
  // The fade is 44 samples, about 2 ms, or half of a shorter sound so that the two ends do not
  // overlap.
  for (size_t i = 0; i < fade; ++i) {
    float k = static_cast<float>(i) / fade;
    out[i] *= k;
    out[out.size() - 1 - i] *= k;
  }
  return out;
}

}  // namespace pp::artgen
