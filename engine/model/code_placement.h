// Where the compiler places a routine of the run-time's hot paths.
// A step of the event loop (an event, a block entry) costs a few dozen
// instructions, so a call to a small routine it runs at every step costs
// about as much as the routine itself: such a routine is KELVO_HOT_INLINE,
// inlined into its callers whatever the compiler's size estimate says.
// A routine of a rare end (an error report, a one-off warning) is
// KELVO_COLD: kept out of line and away from the hot code, so that the
// loops that could reach it stay compact and the branch to it is laid out
// as the unlikely one.
#pragma once

#define KELVO_HOT_INLINE [[gnu::always_inline]] inline
#define KELVO_COLD [[gnu::cold, gnu::noinline]]
