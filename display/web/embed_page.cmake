# cmake -DPAGE=index.html -DSCRIPT=view.js -DOUTPUT=browser_page.cpp -P embed_page.cmake
# Writes the page, its script in place of the <script src> line, as a C++ string.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
string(REPLACE "<script src=\"view.js\"></script>" "<script>\n${script}</script>" page "${page}")
string(FIND "${page}" ")numerix_page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the page holds the string's own delimiter")
endif()
file(WRITE ${OUTPUT}.new
  "// Made by embed_page.cmake from the page's files: edit those.\n"
  "#include \"display/web/browser_page.h\"\n\n"
  "namespace numerix {\n\n"
  "const std::string_view browser_page = R\"numerix_page(${page})numerix_page\";\n\n"
  "}  // namespace numerix\n")
# Unchanged output keeps its time, so nothing that includes it is built again.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
