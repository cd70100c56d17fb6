/* The buffers a picture is drawn into and sent from, each in a section of
   .lbss.picture.N, placed together in the order of N straight after the
   small zeroed variables: a small picture's cells then start on the page
   those have already touched, and its bytes share the page the cells end
   on. Added to the default layout, not in place of it. */
SECTIONS
{
  .picture (NOLOAD) : { *(SORT_BY_NAME(.lbss.picture.*)) }
}
INSERT AFTER .bss;
