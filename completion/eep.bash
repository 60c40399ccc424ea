# bash completion for eep: the commands and their options as `eep --help`
# and `eep COMMAND --help` list them, serial devices after the port
# options, files elsewhere.

_eep_devices()
{
    local d
    for d in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
        [ -e "$d" ] && printf '%s\n' "$d"
    done
}

_eep()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local eep=${COMP_WORDS[0]}
    command -v "$eep" >/dev/null 2>&1 || eep=eep
    local commands
    commands=$("$eep" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z0-9-]*\)  .*/\1/p')
    local cmd=
    if [ "$COMP_CWORD" -gt 1 ]; then
        local w
        for w in $commands; do
            [ "$w" = "${COMP_WORDS[1]}" ] && cmd=$w
        done
    fi
    local IFS=$'\n'
    case $prev in
        --com1|--com2|--port)
            COMPREPLY=($(compgen -W "$(_eep_devices)" -- "$cur"))
            return ;;
        --set)
            COMPREPLY=($(compgen -W $'com1\ncom2' -- "$cur"))
            return ;;
        --by)
            COMPREPLY=($(compgen -W $'frequency\ntone' -- "$cur"))
            return ;;
        com1|com2)
            if [ "$COMP_CWORD" -gt 2 ] && [ "${COMP_WORDS[COMP_CWORD-2]}" = --set ]; then
                COMPREPLY=($(compgen -W "$(_eep_devices)" -- "$cur"))
                return
            fi ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        if [ -n "$cmd" ]; then
            options=$("$eep" "$cmd" --help 2>/dev/null | sed -n 's/^  \(-[-a-z0-9]*\).*/\1/p')
        else
            options=$'--com1\n--com2\n--help\n--version\n--'
        fi
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur") $(compgen -f -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

complete -o filenames -F _eep eep
