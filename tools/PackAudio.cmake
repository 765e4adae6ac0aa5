# Build step: the game's clip folder from the synthesizer's WAV masters. Effects are copied as
# WAV; the music loops are encoded to Ogg Vorbis with oggenc, a tenth of their size.
#   cmake -DSYNTH=<tofu-synth> -DOGGENC=<oggenc> -DMASTERS=<wav folder> -DOUT=<clip folder> -P PackAudio.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${SYNTH} --list-music OUTPUT_VARIABLE music_names RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "tofu-synth --list-music failed")
endif()
string(REPLACE "\n" ";" music_names "${music_names}")
file(MAKE_DIRECTORY ${OUT})
file(GLOB masters ${MASTERS}/*.wav)
foreach(master ${masters})
  get_filename_component(name ${master} NAME_WLE)
  if(name IN_LIST music_names)
    execute_process(COMMAND ${OGGENC} --quiet --quality 0 --output ${OUT}/${name}.ogg ${master}
                    RESULT_VARIABLE encoded)
    if(NOT encoded EQUAL 0)
      message(FATAL_ERROR "oggenc could not encode ${master}")
    endif()
    file(REMOVE ${OUT}/${name}.wav)
  else()
    file(COPY_FILE ${master} ${OUT}/${name}.wav ONLY_IF_DIFFERENT)
  endif()
endforeach()
