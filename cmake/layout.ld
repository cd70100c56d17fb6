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

/* The memory a picture is drawn into and sent from (.lbss.picture),
   straight after the small zeroed variables: a small picture's cells and
   the bytes after them then lie on the page those have already touched. */
SECTIONS
{
  .picture (NOLOAD) : { *(.lbss.picture) }
}
INSERT AFTER .bss;
