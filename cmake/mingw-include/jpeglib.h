// JUCE's JPEG reader, built against an external libjpeg, includes <jpeglib.h> inside a namespace of
// its own with JPEG_INTERNALS defined (so libjpeg-turbo's private jpegint.h, which
// scripts/windows-deps.sh installs, comes with it). libjpeg's headers leave `boolean` to the
// Windows headers under MinGW; that typedef lives outside JUCE's namespace, so it is given here.
#ifndef VANTRIX_MINGW_JPEGLIB_WRAPPER
#define VANTRIX_MINGW_JPEGLIB_WRAPPER
typedef unsigned char boolean;
#define HAVE_BOOLEAN
#include_next <jpeglib.h>
#endif
