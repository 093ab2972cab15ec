// wheel_bench: the frame's fixed cost on a small world. Our whole headless frame on the wheel
// world (wheel_world.h), split into the engine's frame phases, against LÖVE's bare
// `world:update` on the same world (love-wheel/, through the `love` program) and against bare
// Box2D, per simulated second: ours runs 60 frames, the others 50 physics steps. Ours and
// LÖVE run in interleaved rounds (A B B A ...); the ratio is the median of per-round ratios.
//   wheel_bench [--bodies N] [--steps S] [--rounds R]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "demo/demo_thrower.h"
#include "interleaved_ratio.h"
#include "platform/core/world.h"
#include "wheel_world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pp::bench::Median;

constexpr int kThrowEvery = 30;  // frames: half a second at 60 frames a second
constexpr float kKnifeSeconds = 1.5f;

struct Options {
  int bodies = 10;
  int steps = 6000;  // LÖVE and bare Box2D steps per round; ours runs as much game time
  int rounds = 7;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const int v = std::atoi(argv[i + 1]);
    if (a == "--bodies")
      o.bodies = v;
    else if (a == "--steps")
      o.steps = v;
    else if (a == "--rounds")
      o.rounds = v;
    else
      return false;
  }
  return argc % 2 == 1 && o.bodies >= 1 && o.steps >= 50 && o.rounds >= 1;
}

// Mean microseconds per frame of each phase of one run of our frame.
struct Split {
  double total = 0, starts = 0, physics = 0, input = 0, updates = 0, calls = 0, animation = 0,
         render = 0, endOfFrame = 0;
  double other() const {
    return total - (starts + physics + input + updates + calls + animation + render + endOfFrame);
  }
};

// A knife, gone after 1.5 s as in love-wheel (the thrower alone would keep it for 4 s).
void Throw(pp::EngineHost& host, pp::DemoThrower& thrower) {
  thrower.Throw();
  host.world().Destroy(host.world().objects().back().get(), kKnifeSeconds);
}

class OurWheel {
 public:
  OurWheel(const Options& o)
      : dir_(fs::temp_directory_path() / ("pp-wheel-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "knife.json") << pp::bench::KnifeTemplateJson().dump(1);
    std::ofstream(dir_ / "wheel.json")
        << pp::bench::WheelSceneJson(o.bodies, "$" + (dir_ / "knife").string()).dump(1);
  }
  ~OurWheel() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A fresh run of `frames` frames after one throw's worth of warm-up. Unprofiled, only the
  // total is known (the whole run timed at once); profiled, every phase of every frame.
  Split Run(int frames, bool profiled) {
    pp::HostOptions ho = pp::HostOptions::Defaults();
    ho.dataDir = dir_ / "data";
    ho.scene = (dir_ / "wheel.json").string();
    ho.seed = 1;
    ho.memoryStore = true;
    pp::EngineHost host(ho);
    std::string error;
    if (!host.Boot(&error)) {
      std::fprintf(stderr, "wheel scene: %s\n", error.c_str());
      std::exit(1);
    }
    auto* thrower = host.world().FindObjectOfType<pp::DemoThrower>();
    if (!thrower) {
      std::fprintf(stderr, "wheel scene: no DemoThrower\n");
      std::exit(1);
    }
    host.world().SetProfiling(profiled);
    for (int i = 0; i < kThrowEvery; ++i) host.Frame();
    Throw(host, *thrower);
    Split s;
    const auto start = Clock::now();
    for (int f = 1; f <= frames; ++f) {
      host.Frame();
      if (profiled) {
        const pp::FrameProfile& p = host.world().lastFrameProfile();
        s.starts += p.starts;
        s.physics += p.physics;
        s.input += p.input;
        s.updates += p.updates;
        s.calls += p.calls;
        s.animation += p.animation;
        s.render += p.render;
        s.endOfFrame += p.endOfFrame;
      }
      if (f % kThrowEvery == 0) Throw(host, *thrower);
    }
    s.total = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    for (double* v : {&s.total, &s.starts, &s.physics, &s.input, &s.updates, &s.calls, &s.animation,
                      &s.render, &s.endOfFrame})
      *v /= frames;
    return s;
  }

 private:
  fs::path dir_;
};

// LÖVE's microseconds per world:update, as love-wheel prints them.
double LoveStep(const Options& o) {
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  const std::string cmd = std::string("love ") + PP_LOVE_WHEEL_DIR + " " +
                          std::to_string(o.bodies) + " " + std::to_string(o.steps) + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (p) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    if (pclose(p) != 0) out += "(exit status not 0)";
  }
  const auto at = out.find("us_per_step=");
  if (!p || at == std::string::npos) {
    std::fprintf(stderr,
                 "LÖVE run failed (the peer needs the `love` program, Debian package love): "
                 "%s\n%s\n",
                 cmd.c_str(), out.c_str());
    std::exit(1);
  }
  return std::atof(out.c_str() + at + 12);
}

double BareStep(const Options& o) {
  pp::bench::BareWheelWorld world(o.bodies);
  const auto t0 = Clock::now();
  for (int i = 0; i < o.steps; ++i) world.Step();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / o.steps;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: wheel_bench [--bodies N] [--steps S] [--rounds R]\n");
    return 2;
  }
  const int frames = o.steps * 60 / 50 / kThrowEvery * kThrowEvery;
  OurWheel ours(o);
  pp::bench::InterleavedRatio perGameSecond;  // ours / LÖVE
  std::vector<Split> splits;
  std::vector<double> ourFrame, love, bare;
  for (int r = 0; r < o.rounds; ++r) {
    bare.push_back(BareStep(o));
    splits.push_back(ours.Run(frames, true));
    double frame, step;
    if (perGameSecond.AFirst()) {
      frame = ours.Run(frames, false).total;
      step = LoveStep(o);
    } else {
      step = LoveStep(o);
      frame = ours.Run(frames, false).total;
    }
    perGameSecond.Record(frame * 60, step * 50);
    ourFrame.push_back(frame);
    love.push_back(step);
  }
  auto med = [&splits](double Split::*field) {
    std::vector<double> v;
    for (const Split& s : splits) v.push_back(s.*field);
    return Median(v);
  };
  std::vector<double> others;
  for (const Split& s : splits) others.push_back(s.other());
  const pp::bench::RatioSummary r = perGameSecond.Summary();
  std::printf(
      "wheel world: %d hinged bodies; %d frames of ours and %d steps of the others a round, "
      "%d rounds\n",
      o.bodies, frames, o.steps, o.rounds);
  std::printf("our frame (us, median of rounds): %.2f\n", Median(ourFrame));
  std::printf(
      "  split, from profiled runs (us): %.2f = starts %.2f + physics %.2f + input %.2f + "
      "updates %.2f + calls %.2f + animation %.2f + render %.2f + end of frame %.2f + other "
      "(the clock reads of profiling among it) %.2f\n",
      med(&Split::total), med(&Split::starts), med(&Split::physics), med(&Split::input),
      med(&Split::updates), med(&Split::calls), med(&Split::animation), med(&Split::render),
      med(&Split::endOfFrame), Median(others));
  std::printf("per step (us): LÖVE world:update %.2f, bare Box2D %.2f\n", Median(love),
              Median(bare));
  std::printf("per simulated second (ms): ours %.3f, LÖVE %.3f, bare Box2D %.3f\n",
              Median(ourFrame) * 60 / 1000, Median(love) * 50 / 1000, Median(bare) * 50 / 1000);
  std::printf(
      "ours / LÖVE per simulated second: median %.3f (quartiles %.3f-%.3f, range "
      "%.3f-%.3f) over %d interleaved rounds\n",
      r.median, r.p25, r.p75, r.min, r.max, r.rounds);
  return 0;
}
