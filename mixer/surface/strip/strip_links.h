#pragma once
// The channel strips' link groups and where a strip keeps its settings.
//
// Linked strips move together: the level faders of every linked strip form
// one group, and the gain knobs of the linked mono strips fed by analog
// input 1 or 2 (the inputs with a gain) form another. Both groups are the
// program's, made at first use. Whether a strip is linked survives the
// program in the registry, under a value named after the strip's kind and
// the physical input feeding it ("Mono Analog 1 Link"), so the link follows
// the input, not the strip's place on the surface. User-interface thread
// only.

#include "platform/base/types.h"

#include <optional>
#include <string>

class CObserverGroup;

CObserverGroup& FaderLinkGroup();
CObserverGroup& GainLinkGroup();

// The value-name prefix of a strip of `type` fed by physical input `input`
// (channel 0): the kind's name and the input ("Mono Analog 1"). Nothing
// when the input is unknown (0xFFFF) or the texts are missing.
std::optional<std::string> StripRegistryPrefix(WORD type, WORD input);

// The strip's link state under the prefix: TRUE only for a stored 1.
BOOL LoadStripLink(const std::string& prefix);
void SaveStripLink(const std::string& prefix, BOOL linked);

// The insert popup's reopen flag under the prefix: TRUE when it was set; the
// flag is deleted either way.
BOOL TakeInsertPopupReopenFlag(const std::string& prefix);
