#pragma once
// String ids of Algolib's resources (algolib.rc), shared by the script and
// the registration code: the description of each applet class, which the
// registry shows as the default value of the class's ProgID and CLSID keys.

#define IDS_PORTS_DESCRIPTION 1
#define IDS_MIXER_DESCRIPTION 2
#define IDS_CHORUS_DESCRIPTION 3
#define IDS_PITCHSHIFTER_DESCRIPTION 4
#define IDS_STEREOECHO_DESCRIPTION 5
#define IDS_FLANGER_DESCRIPTION 6
#define IDS_PARAMETRICEQ_DESCRIPTION 7
#define IDS_SHELVINGEQ_DESCRIPTION 8
#define IDS_DISTORTION_DESCRIPTION 9
#define IDS_PEAKMETER_DESCRIPTION 10
#define IDS_WIRE_DESCRIPTION 11
#define IDS_AUTOWAH_DESCRIPTION 13
#define IDS_COMPRESSOR_DESCRIPTION 14
#define IDS_REVERB_DESCRIPTION 15
#define IDS_RECORDDITHER_DESCRIPTION 16
