#pragma once
// Mixing rendered parts into a sound: placing notes (wrapping around for loops, so that tails
// ring into the loop's start and the seam cannot click), levelling, edges and measuring.
#include <functional>

#include "synth/dsp.h"

namespace synth {

// Adds `part` × gain into `out` from `start`; with `wrap` everything past the end continues at
// the beginning (for loops); without, it is cut.
void Place(Samples& out, const Samples& part, int start, float gain = 1, bool wrap = true);
// Scales so that the highest absolute sample sits at `peakDb` dBFS.
void NormalizePeak(Samples& s, float peakDb);
// Short fades against clicks at the edges of one-shots.
void FadeEdges(Samples& s, float inSeconds, float outSeconds);
// Scales to `rmsDb` dBFS RMS, but never so far that the peak passes `ceilingDb`.
void NormalizeRms(Samples& s, float rmsDb, float ceilingDb);
// Gentle saturation (tanh) that rounds the highest peaks, so short effects can be dense
// without a single transient setting their level.
void Saturate(Samples& s, float drive);
float PeakDb(const Samples& s);
float RmsDb(const Samples& s);
// Runs a stateful process over a loop as if it had always been looping: the loop is fed
// through `cycles` times and the last pass is kept, so the state at the seam matches.
Samples ProcessLooped(const Samples& loop, const std::function<float(float)>& process,
                      int cycles = 3);
// A feedback-comb and all-pass room (Schroeder style), wet only.
Samples Room(const Samples& dry, float size, float damping, bool looped);

}  // namespace synth
