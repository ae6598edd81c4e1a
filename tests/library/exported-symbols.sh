#!/usr/bin/env bash
# The shared library exports its API and nothing else: every dynamic symbol
# it defines is a function of the C API (velmora_...), a member of one of the
# API's classes, a free function of the API, or the type information or
# virtual table of one of the API's classes. Nothing of the private core,
# and no Impl.
# Usage: exported-symbols.sh <libvelmora.so>
set -euo pipefail
library="$1"

classes='Error|TableGrowthError|ProfileError|ProfileValueError|WordDataError|Table|Converter|Stream|ToCyrillic|ProfileFormatError|ProfileCharacterError|ProfileValueLengthError'
functions='version|appendReadyText|operator=='
allowed="^(velmora_[a-z_0-9]+|velmora::($classes)::~?[A-Za-z_=]+(\[abi:cxx11\])?\(.*|velmora::($functions)\(.*|(typeinfo|typeinfo name|vtable) for velmora::($classes))\$"

symbols="$(nm -D --defined-only "$library" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }')"
[[ -n $symbols ]] || { echo "FAIL: $library exports nothing" >&2; exit 1; }
demangled="$(c++filt <<<"$symbols" | sort -u)"
unexpected="$(grep -Ev "$allowed" <<<"$demangled" || true)"
# A nested class such as Converter::Impl is no part of the API (a private
# constructor that takes one is a member of an API class).
unexpected+="$(grep -E '::Impl::' <<<"$demangled" || true)"
if [[ -n $unexpected ]]; then
    echo "FAIL: $library exports what is no part of the API:" >&2
    echo "$unexpected" >&2
    exit 1
fi
for expected in velmora_convert 'velmora::Converter::convert' 'typeinfo for velmora::Error'; do
    grep -qF "$expected" <<<"$demangled" || { echo "FAIL: $expected is not exported" >&2; exit 1; }
done
echo "OK: $(wc -l <<<"$demangled") symbols, all of the API"
