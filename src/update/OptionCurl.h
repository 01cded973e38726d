#pragma once

#include <curl/curl.h>

#include <stdexcept>
#include <string>

// The transfer relies on options added in libcurl 7.85 (CURLOPT_PROTOCOLS_STR,
// CURLOPT_REDIR_PROTOCOLS_STR); the package depends on that version.
#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed"
#endif

namespace velmora {

// Sets one option of `curl`. An option this libcurl does not know, was built
// without, or refuses is an error naming the option: a transfer never goes
// on with a limit (https only, certificate checks, sizes) silently missing.
template <typename Valeur>
void ReglerOptionCurl(CURL* curl, CURLoption option, const char* nom, Valeur valeur) {
    const CURLcode etat = curl_easy_setopt(curl, option, valeur);
    if (etat != CURLE_OK) {
        throw std::runtime_error(std::string("Option ") + nom + " refusée par libcurl " +
                                 curl_version_info(CURLVERSION_NOW)->version + " : " +
                                 curl_easy_strerror(etat));
    }
}

}  // namespace velmora

// The option's name goes into the error as written.
#define VELMORA_OPTION_CURL(curl, option, valeur) \
    ::velmora::ReglerOptionCurl(curl, option, #option, valeur)
