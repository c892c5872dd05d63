/*
 * Registers importers for .html and .css content, which wrap a file's text unchanged in a
 * WebDocument and note its ending.
 */
#include "game/foundation/web/WebDocument.h"

#include "core/Describe.h"
#include "engine/assets/Assets.h"

namespace vm {
namespace {

Ptr<Definition> Import(std::string bytes, const char* ending) {
    const Ptr<WebDocument> document = New<WebDocument>();
    document->Text = std::move(bytes);
    document->Ending = ending;
    return document;
}

// These constants exist for their initialisers, which register the importers during static
// initialisation, before anything calls them.
const bool kImportsPages = Assets::RegisterImporter(".html", &WebDocument::ImportPage);
const bool kImportsStylesheets = Assets::RegisterImporter(".css", &WebDocument::ImportStylesheet);

}  // namespace

VM_DESCRIBE(WebDocument, Definition) {}

Ptr<Definition> WebDocument::ImportPage(std::string bytes) {
    return Import(std::move(bytes), ".html");
}

Ptr<Definition> WebDocument::ImportStylesheet(std::string bytes) {
    return Import(std::move(bytes), ".css");
}

}  // namespace vm
