#pragma once

#include <string>
#include <string_view>

// The pattern with each counted repeat that allows several lengths, {m,n} or {m,}, made an
// open one, *, keeping its laziness. The result matches every text the pattern matches, and
// more: a prefilter may find too much, never too little. The data set bounds its repeats
// ({0,200}) only to keep backtracking short; an automaton gains nothing from them but a
// program hundreds of times larger, slower to build and to run.
std::string LoosePattern(std::string_view pattern);
