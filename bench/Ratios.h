#pragma once
// Figures given as a ratio against a peer measured in the same run: a file
// names its pairs once, and the run ends with one line per pair, both sides
// in CPU time per iteration.
//
//   const vxbench::Ratio pngRatio("PNG write vs libpng level 0",
//                                 "BM_PngPalettedCanvas", "BM_PngPalettedLibpng", 1.0,
//                                 &pngOutputsAgree);
//
// A pair whose peer does the same work names a check that runs both sides
// once and compares what they give; the checks of the selected pairs run
// before anything is timed, and a pair whose sides differ fails the run.
//
// Where the figure of ours is not the mean (the worst frame of a run, say),
// the pair names the counter of ours that holds it, in microseconds.

#include <string>

namespace vxbench {

// Empty when both sides of a pair give the same output, else what differs.
using SameOutput = std::string (*)();

enum class Goal {
    Ratio,         // the largest ratio of ours to the peer that meets the target
    Microseconds,  // the largest time of ours, in microseconds; the peer is context
};

struct Ratio {
    // ours and peer are full benchmark names (with "/arg" where they take
    // one); the shape of a run (/iterations:n, /manual_time) may be left off.
    Ratio(const char* title, const char* ours, const char* peer, double goal,
          SameOutput sameOutput = nullptr, Goal kind = Goal::Ratio,
          const char* oursCounter = nullptr);
    const char* title;
    const char* ours;
    const char* peer;
    double goal;
    SameOutput sameOutput;
    Goal kind;
    // Null: the CPU time per iteration of ours.
    const char* oursCounter;
};

} // namespace vxbench
