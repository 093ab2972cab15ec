#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pp {

// Form fields of a request in the order they came (several values per name allowed; the first
// counts).
using FormFields = std::multimap<std::string, std::string>;

// Decodes "%XX" escapes, and "+" as a space when `plusIsSpace`. An escape that is not followed by
// two hex digits stays as it stands.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// Adds the fields of application/x-www-form-urlencoded text ("a=1&b=x+y%21"). A pair without
// "=" is a field with an empty value; pairs with an empty name are skipped.
void ParseUrlEncoded(std::string_view text, FormFields& out);

// Adds the named parts of a multipart/form-data body whose boundary is given in `contentType`.
// Returns false, adding nothing, when the boundary is missing or the body is not well formed.
bool ParseMultipart(std::string_view contentType, std::string_view body, FormFields& out);

// Adds the fields of a request body as its Content-Type names them: URL-encoded or multipart.
// Other types carry no fields. Returns false for a multipart body that is not well formed.
bool ParseFormBody(std::string_view contentType, std::string_view body, FormFields& out);

}  // namespace pp
