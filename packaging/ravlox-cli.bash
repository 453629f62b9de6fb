# bash completion of ravlox-cli: the commands, a group's commands ("experiment run"), then the
# options of the command given, all read from the program's own help, so that they follow
# it; file names elsewhere.
_ravlox_cli() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}" program="${COMP_WORDS[0]}"
  local commands command="" group="" word
  commands="$("$program" --help 2> /dev/null | sed -n 's/^Usage: ravlox-cli \([a-z|-]*\) .*/\1/p' | tr '|' ' ')"
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [ -n "$group" ]; then
      [[ " $group " == *" $word "* ]] && command="$command $word" && group=""
      [ -z "$group" ] && break
    elif [[ " $commands " == *" $word "* ]]; then
      command="$word"
      group="$("$program" "$word" --help 2> /dev/null | sed -n "s/^Usage: ravlox-cli $word \([a-z|-]*\) \[ARGS\] .*/\1/p" | tr '|' ' ')"
      [ -z "$group" ] && break
    fi
  done
  case "$prev" in
    --seed | --animat | --generations | --threads | --width | --height | --every | --name | --type | --set)
      return ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$("$program" $command --help 2> /dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)" -- "$cur"))
  elif [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
  elif [ -n "$group" ]; then
    COMPREPLY=($(compgen -W "$group" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _ravlox_cli ravlox-cli
