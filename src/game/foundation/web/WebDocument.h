// The game's own web pages and their stylesheets, as content: content/web/news.html is the document
// "web/news". The backend serves them under /web/, by address with the file's ending.
#pragma once

#include "engine/assets/Definition.h"

namespace vm {

/// One page or stylesheet, as it was written.
class WebDocument : public Definition {
public:
    std::string Text;
    /// ".html" or ".css".
    std::string Ending;

    static Ptr<Definition> ImportPage(std::string bytes);
    static Ptr<Definition> ImportStylesheet(std::string bytes);
};

}  // namespace vm
