// The rail kit under load: 100 trains of 5 cars on a 20 km network of loops with junction pairs that
// flip while the trains run, for 10,000 fixed steps. Reported per train per step, once for the
// locomotives' fixed step alone and once for whole engine frames (contact pass and the rest included).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/rail_car.h"
#include "platform/rail/track_builder.h"

namespace {

constexpr int kLoops = 10;
constexpr int kTrainsPerLoop = 10;
constexpr int kCars = 5;
constexpr int kSteps = 10000;
constexpr float kStraight = 800;                   // two per loop
constexpr float kRadius = 200 / glm::pi<float>();  // two half circles of 200 m: 2 km a loop
constexpr float kPieceLength = 100;                // straights are laid in pieces: many piece ends

struct Network {
  engine::Engine e;
  std::vector<rail::Locomotive*> locos;
  std::vector<std::pair<rail::TrackPiece*, rail::TrackPiece*>> pairs;  // junction pairs, first active
  double trackMetres = 0;

  Network() {
    for (int l = 0; l < kLoops; ++l) {
      rail::TrackPen pen{{static_cast<float>(l) * 600.0f, 0, 0}, 0};
      std::vector<rail::TrackPiece*> loop;
      auto straight = [&] {
        for (float done = 0; done < kStraight; done += kPieceLength)
          loop.push_back(&rail::layStraight(e, pen, kPieceLength));
      };
      straight();
      loop.push_back(&rail::layCurve(e, pen, kRadius, glm::pi<float>(), "Track", {}, 4));
      straight();
      loop.push_back(&rail::layCurve(e, pen, kRadius, glm::pi<float>(), "Track", {}, 4));
      for (size_t i = 0; i < loop.size(); ++i) {
        trackMetres += loop[i]->length();
        if (i == 3) continue;  // piece 3 → 4 runs through a junction pair instead
        rail::connect(*loop[i], *loop[(i + 1) % loop.size()]);
      }
      // A pair of alternatives between pieces 3 and 4 (same rails, as the game's lever pairs are).
      rail::TrackPen at = rail::penAtEnd(*loop[3]);
      auto& a = rail::layStraight(e, at, 0.5f, "PairA");
      at = rail::penAtEnd(*loop[3]);
      auto& b = rail::layStraight(e, at, 0.5f, "PairB");
      b.object().setActive(false);
      rail::connectJunction(*loop[3], {&a, &b});
      rail::connectMerge({&a, &b}, *loop[4]);
      pairs.push_back({&a, &b});
      for (int t = 0; t < kTrainsPerLoop; ++t) {
        // Trains spread along the first straight and back along the second, 2 km / 10 apart.
        const float along = static_cast<float>(t) * 200.0f;
        engine::Vec3 pos;
        float heading;
        if (along < kStraight) {
          pos = {static_cast<float>(l) * 600.0f, 0, along + 90};
          heading = 0;
        } else {
          pos = {static_cast<float>(l) * 600.0f + 2 * kRadius, 0, kStraight - (along - 1000) - 10};
          heading = 180;
        }
        engine::ObjectRef root = e.createObject("Loco");
        root->setPosition(pos);
        root->setEulerAngles({0, heading, 0});
        root->add<engine::RigidBody>();
        auto& loco = root->add<rail::Locomotive>();
        loco.engineOn = true;
        loco.maxSpeed = 80;
        loco.throttle = 1;
        for (int c = 0; c < kCars; ++c) {
          auto& car = e.createObject("Car", root)->add<rail::RailCar>();
          car.locomotive = loco;
          car.spacing = 15.0f * static_cast<float>(c + 1);
        }
        locos.push_back(&loco);
      }
    }
    e.frame(engine::Time::kFixedStep);  // scene start: every train snaps onto its loop
  }

  void flipJunctions(int step) {
    if (step % 1000 != 0) return;
    const bool first = (step / 1000) % 2 == 0;
    for (auto& [a, b] : pairs) {
      a->object().setActive(first);
      b->object().setActive(!first);
    }
  }
};

void BM_RailFixedStepPerTrain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<Network>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      net->flipJunctions(s);
      for (rail::Locomotive* l : net->locos) l->onFixedUpdate(engine::Time::kFixedStep);
    }
    benchmark::DoNotOptimize(net->locos.front()->odometer());
    state.PauseTiming();
    state.counters["track_km"] = net->trackMetres / 1000;
    net.reset();
    state.ResumeTiming();
  }
  state.counters["per_train_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * kLoops * kTrainsPerLoop,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RailFixedStepPerTrain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RailEngineFramePerTrain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<Network>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      net->flipJunctions(s);
      net->e.frame(engine::Time::kFixedStep);  // one fixed step a frame
    }
    benchmark::DoNotOptimize(net->locos.front()->odometer());
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
  state.counters["per_train_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * kLoops * kTrainsPerLoop,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RailEngineFramePerTrain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
