/*
 * Sends Randomize and Rnd to one program-wide PseudoRandom, made on first use and then shared.
 */
#include "platform/Rnd.h"

#include "platform/PseudoRandom.h"

namespace scrivala {

RandomSource& ProgramRandom()
{
    static PseudoRandom source;
    return source;
}

void Randomize()
{
    ProgramRandom().Randomize();
}

float Rnd()
{
    return ProgramRandom().Rnd();
}

} // namespace scrivala
