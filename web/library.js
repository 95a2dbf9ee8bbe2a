// JavaScript the game's code links with (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL2's audio calls its callback through dynCall and resumes its audio
  // context with autoResumeAudioContext; emscripten leaves both out unless
  // something depends on them.
  lr_web_keep__deps: ["$dynCall", "$autoResumeAudioContext"],
  lr_web_keep: function () {},
});
