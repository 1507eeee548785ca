# Writes a C++ source that holds a text file as a std::string_view named SYMBOL.
# Usage: cmake -DIN=file -DOUT=file.cpp -DSYMBOL=name -P embed_text.cmake
file(READ "${IN}" content)
set(delimiter "tessel_embed")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw-string delimiter")
endif()
file(WRITE "${OUT}.tmp"
  "#include <string_view>\nnamespace tessel::embedded {\nextern const std::string_view ${SYMBOL};\n"
  "const std::string_view ${SYMBOL} = R\"${delimiter}(${content})${delimiter}\";\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
