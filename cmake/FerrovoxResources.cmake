include(${CMAKE_CURRENT_LIST_DIR}/FerrovoxEmbed.cmake)

# The embedded set: the skin images at 1 x and 2 x, the glyph image and the glyph map. The files are
# committed under resources/, so a build needs no generation step.
foreach(id RANGE 10000 10016)
  ferrovox_embed(ferrovox_resources TYPE PNG ID ${id} FILE resources/skin/${id}.png)
  ferrovox_embed(ferrovox_resources TYPE PNG@2x ID ${id} FILE resources/skin/2x/${id}.png)
endforeach()
ferrovox_embed(ferrovox_resources TYPE PNG ID 20000 FILE resources/font/20000.png)
ferrovox_embed(ferrovox_resources TYPE LETTRONA_MAP ID 20000 FILE resources/font/20000.lettrona)
ferrovox_embed_table(ferrovox_resources)
