// Playing a sentence: its samples one after another, without gaps, up to one cap.
#pragma once
#include <cstddef>
#include <functional>

#include "audio/sound.h"

// A sentence never plays more than this, in the window or on the command line: a
// malformed one may name a sample tens of thousands of times.
constexpr int kMaxSentenceSeconds = 60;

// Joins the sounds of parts 0..count-1 into `joined`, in order, and stops at
// kMaxSentenceSeconds (the last part is cut there). `load` decodes part i into its
// argument; it returns false to give up the whole sentence (then so does this), and
// may leave the sound not ok to skip the part.
bool join_sentence(size_t count, const std::function<bool(size_t part, Sound& sound)>& load, Sound& joined);
