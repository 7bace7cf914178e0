#pragma once
// Style values only the resource script needs (the code takes them from
// the window layer's headers).
#define CODEC_SLIDER_STYLE 0x000B // TBS_AUTOTICKS | TBS_VERT | TBS_BOTH
