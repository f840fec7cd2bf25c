#pragma once

#include <functional>
#include <string>

#include "convert/VisitorBlockCutter.h"
#include "files/ByteSink.h"

// Formats the blocks that cutter gives out on two threads at once, the calling thread and a
// helper, and writes them to sink in the cutter's order from the calling thread alone. Whichever
// thread is free takes the next block; the calling thread writes a block as soon as it and all
// before it are ready, so only a few blocks are ever held, however long the text. format appends
// the text of a block to the string it is given (empty, its storage reused); it runs on both
// threads at once and must only read what it shares. The cutter is used by one thread at a time.
// Throws what the sink or format threw, once the helper has stopped.
void WriteBlocksInOrder(IByteSink& sink, CVisitorBlockCutter& cutter,
                        const std::function<void(const VisitorBlock&, std::string&)>& format);
