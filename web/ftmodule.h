/* The FreeType modules the web edition links: the game draws only its
   TrueType fonts (NotoSans-Bold and the Arabic face's brackets), so the
   drivers of the other font formats (Type 1, CFF, CID, PFR, Type 42,
   Windows FNT, PCF, BDF), their PostScript helpers and the monochrome,
   SDF and SVG renderers stay out of the download. scripts/web.sh builds
   FreeType with FT_CONFIG_MODULES_H naming this file. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
