/* FreeType's options for the web edition: Debian's, without what the
   game's fonts never use. They are cut to the editions' letters without
   hinting instructions, so FreeType's own auto-hinter shapes them either
   way and the TrueType bytecode interpreter is dead weight; they are static
   (no variations), without bitmaps or colour layers, and Latin with the
   Arabic face's two brackets (no CJK or Indic hinting). scripts/web.sh
   builds FreeType with FT_CONFIG_OPTIONS_H naming this file. */
#include <freetype/config/ftoption.h>
#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_COLOR_LAYERS
#undef TT_SUPPORT_COLRV1
#undef AF_CONFIG_OPTION_CJK
#undef AF_CONFIG_OPTION_INDIC
