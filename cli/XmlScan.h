#pragma once
// Enough of XML to edit a file by its elements and keep every other byte: a check that the text
// is well-formed, and where each element lies.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace fernstow::cli {

struct XmlElement {
  std::string name;
  int depth = 0;          // 0 for the root
  std::size_t begin = 0;  // at its "<"
  std::size_t end = 0;    // past the ">" that ends it
  std::size_t inner = 0;  // its content, between its start and end tags (empty for <a/>)
  std::size_t innerEnd = 0;
};

// Text that is no well-formed XML; what() says what is wrong, and where.
class XmlError : public Error {
 public:
  using Error::Error;
};

// Every element of the document in the order their start tags come. Throws XmlError when the text
// is not well-formed (a document type declaration is passed over, not read).
std::vector<XmlElement> ScanXml(const std::string& text);

}  // namespace fernstow::cli
