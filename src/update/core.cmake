# Download of the update program over https, and the check of its signature.
# libcurl 7.85 brings CURLOPT_PROTOCOLS_STR, which keeps the transfer on https.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl>=7.85)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# Where the update is published, and the vendor's Ed25519 public key that
# signs it (64 hexadecimal digits). A deployment may point the address
# elsewhere with [Version] UrlMaj in Param.ini; the key is fixed at build.
set(VELMORA_UPDATE_URL "https://updates.velmora.example/velmora/MAJ_Compare.exe" CACHE STRING
    "Address of the update program (https only)")
set(VELMORA_UPDATE_PUBLIC_KEY
    "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c" CACHE STRING
    "Ed25519 public key of the update's signer, 64 hexadecimal digits")
if(NOT VELMORA_UPDATE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "VELMORA_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
string(LENGTH "${VELMORA_UPDATE_PUBLIC_KEY}" VELMORA_LONGUEUR_CLE)
if(NOT VELMORA_LONGUEUR_CLE EQUAL 64)
    message(FATAL_ERROR "VELMORA_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
if(NOT VELMORA_UPDATE_URL MATCHES "^https://")
    message(FATAL_ERROR "VELMORA_UPDATE_URL must be an https address")
endif()

velmora_core_library(velmora_update
    ${CMAKE_CURRENT_LIST_DIR}/ManifesteMaj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignatureMaj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelechargementMaj.cpp)
target_link_libraries(velmora_update PUBLIC velmora_settings
    PRIVATE PkgConfig::LIBCURL PkgConfig::SODIUM)
target_compile_definitions(velmora_update PRIVATE
    VELMORA_UPDATE_URL="${VELMORA_UPDATE_URL}"
    VELMORA_UPDATE_PUBLIC_KEY="${VELMORA_UPDATE_PUBLIC_KEY}"
    VELMORA_VERSION="${PROJECT_VERSION}")
