<script type="text/javascript">//<![CDATA[
// Line questions are drawn by the page itself, in SVG: no plug-in is looked
// for and none is loaded. The question scripts read this choice.
var bJavaOK = false;
var nvLineDrawing = "page";
//]]></script>
