# Embeds the shipped annotation vocabularies, game glossaries and common word lists
# (data/annotations) into lootsmith_core as text, so the program carries them
# without extra files.
# Runs at configure time; an edit of a data file re-runs the configuration.
set(LS_ANNOTATION_DATA_DIR ${CMAKE_SOURCE_DIR}/data/annotations)
set(LS_ANNOTATION_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/shipped_annotations_data.cpp)
set(LS_ANNOTATION_TEXTS "")
foreach(game poe1 poe2)
  foreach(lang cn tw)
    foreach(kind filter_annotations glossary common_words)
      set(file ${LS_ANNOTATION_DATA_DIR}/${game}/${lang}/${kind}.json)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      file(READ ${file} text)
      string(APPEND LS_ANNOTATION_TEXTS "const char k_${kind}_${game}_${lang}[] = R\"lsjson(${text})lsjson\";\n")
    endforeach()
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${LS_ANNOTATION_SOURCE} @ONLY CONTENT [=[
// Generated from data/annotations by src/translate/embed_annotations.cmake.
#include "translate/shipped_annotations.h"

namespace ls {
namespace {
@LS_ANNOTATION_TEXTS@
}  // namespace

std::string_view shippedAnnotationText(bool poe2, bool traditional) {
  if (poe2) return traditional ? k_filter_annotations_poe2_tw : k_filter_annotations_poe2_cn;
  return traditional ? k_filter_annotations_poe1_tw : k_filter_annotations_poe1_cn;
}

std::string_view shippedGlossaryText(bool poe2, bool traditional) {
  if (poe2) return traditional ? k_glossary_poe2_tw : k_glossary_poe2_cn;
  return traditional ? k_glossary_poe1_tw : k_glossary_poe1_cn;
}

std::string_view shippedCommonWordsText(bool poe2, bool traditional) {
  if (poe2) return traditional ? k_common_words_poe2_tw : k_common_words_poe2_cn;
  return traditional ? k_common_words_poe1_tw : k_common_words_poe1_cn;
}

}  // namespace ls
]=])
target_sources(lootsmith_core PRIVATE ${LS_ANNOTATION_SOURCE})
