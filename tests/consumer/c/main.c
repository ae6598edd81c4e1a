/* A C program of someone else's, built against an installed libvelmora with
 * pkg-config (tests/package/consumer.sh): converts its first argument into
 * Latin letters and its second, when given, back into Cyrillic with the
 * installed word data, and prints the results. */
#include <stdio.h>
#include <string.h>
#include <velmora/velmora.h>

int main(int argc, char** argv) {
    velmora_converter* converter = NULL;
    velmora_to_cyrillic* to_cyrillic = NULL;
    char* latin = NULL;
    char* cyrillic = NULL;
    size_t length = 0;
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: consumer <Cyrillic> [<Latin>]\n");
        return 2;
    }
    if (velmora_converter_new(NULL, VELMORA_OFFICIAL, &converter) != VELMORA_OK ||
        velmora_convert_alloc(converter, argv[1], strlen(argv[1]), &latin, &length) != VELMORA_OK ||
        (argc == 3 && (velmora_to_cyrillic_new(NULL, NULL, &to_cyrillic) != VELMORA_OK ||
                       velmora_to_cyrillic_convert_alloc(to_cyrillic, argv[2], strlen(argv[2]),
                                                         &cyrillic, &length) != VELMORA_OK))) {
        fprintf(stderr, "consumer: %s\n", velmora_last_error());
        velmora_free(latin);
        velmora_converter_free(converter);
        velmora_to_cyrillic_free(to_cyrillic);
        return 1;
    }
    printf("%s\n%s\n", velmora_version(), latin);
    if (cyrillic) {
        printf("%s\n", cyrillic);
    }
    velmora_free(latin);
    velmora_free(cyrillic);
    velmora_converter_free(converter);
    velmora_to_cyrillic_free(to_cyrillic);
    return 0;
}
