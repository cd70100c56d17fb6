/* Added to the linker's default layout, not in place of it.

   The constant data goes with the headers, in the first segment, which the
   loader reads at every start, rather than in a segment of its own after
   the code: a start then maps and touches one segment fewer. It stays
   neither writable nor executable. */
SECTIONS
{
  .rodata.early : { *(.rodata .rodata.* .gnu.linkonce.r.*) }
}
INSERT AFTER .relr.dyn;

/* The buffers a picture is drawn into and sent from, each in a section of
   .lbss.picture.N, placed together in the order of N straight after the
   small zeroed variables: a small picture's cells then start on the page
   those have already touched, and its bytes share the page the cells end
   on. */
SECTIONS
{
  .picture (NOLOAD) : { *(SORT_BY_NAME(.lbss.picture.*)) }
}
INSERT AFTER .bss;
