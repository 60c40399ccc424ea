# bash completion for eep: the commands and their options as `eep --help`
# and `eep COMMAND --help` list them (an option with a value also as
# --OPTION=), serial devices and the starts of the port URLs for a DEVICE,
# com1/com2 and the ways of sorting, files for the other values and
# elsewhere. A value completes after the option as its own word or after
# --OPTION=, whether or not bash breaks the word at the "=".

_eep_devices()
{
    local d
    for d in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
        [ -e "$d" ] && printf '%s\n' "$d"
    done
}

# The options of a command (or of eep itself) with the value each takes:
# "--port DEVICE", "--verify".
_eep_options()
{
    if [ -n "$2" ]; then
        "$1" "$2" --help 2>/dev/null | sed -n 's/^  \(-[-a-z0-9]*\)\( [A-Z][^ ]*\)\{0,1\}.*/\1\2/p'
    else
        printf '%s\n' '--com1 DEVICE' '--com2 DEVICE' --help --version --
    fi
}

# Offers the values of option (taking what) that start with the text typed,
# each after prefix ("--port=" when bash left it in the word).
_eep_values()
{
    local option=$1 what=$2 typed=$3 prefix=$4
    local IFS=$'\n' v
    local -a values
    case $option:$what in
        --set:*) values=(com1 com2) ;;
        --by:*) values=(frequency tone) ;;
        *:DEVICE) values=($(_eep_devices) rfc2217:// socket://) ;;
        *:SECONDS|*:N) values=() ;;
        *) [ -z "$prefix" ] && compopt -o filenames 2>/dev/null
           values=($(compgen -f -- "$typed")) ;;
    esac
    COMPREPLY=()
    for v in "${values[@]}"; do
        [[ $v == "$typed"* ]] && COMPREPLY+=("$prefix$v")
    done
    # A URL's start is followed by its host, not a space.
    [ ${#COMPREPLY[@]} -eq 1 ] && [[ ${COMPREPLY[0]} == *:// ]] && compopt -o nospace 2>/dev/null
    return 0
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
    local options
    options=$(_eep_options "$eep" "$cmd")

    # The option whose value is being typed: "--port" "VALUE", "--port=VALUE"
    # as one word, or "--port" "=" "VALUE" where bash breaks at the "=".
    local option= typed=$cur prefix=
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*}; typed=${cur#*=}; prefix=$option=
    elif [[ $cur == = && $prev == --* ]]; then
        option=$prev; typed=
    elif [[ $prev == = && $COMP_CWORD -gt 2 && ${COMP_WORDS[COMP_CWORD-2]} == --* ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $prev == -* ]]; then
        option=$prev
    fi
    if [ -n "$option" ]; then
        local line what=
        for line in $options; do
            [ "${line%% *}" = "$option" ] && [[ $line == *" "* ]] && what=${line#* }
        done
        if [ -n "$what" ]; then
            _eep_values "$option" "$what" "$typed" "$prefix"
            return
        fi
    fi
    # The DEVICE after "--set com1", "--set=com1" or "--set" "=" "com1".
    local before=${COMP_WORDS[COMP_CWORD-2]:-} third=${COMP_WORDS[COMP_CWORD-3]:-}
    [ "$COMP_CWORD" -gt 2 ] || before=
    [ "$COMP_CWORD" -gt 3 ] || third=
    if [[ $prev == --set=com[12] ]] || [[ $prev == com[12] && ( $before == --set || ( $before == = && $third == --set ) ) ]]; then
        _eep_values --set-device DEVICE "$cur" ""
        return
    fi

    if [[ $cur == -* ]]; then
        local line offers=
        for line in $options; do
            offers+=${line%% *}$'\n'
            [[ $line == --*" "* ]] && offers+=${line%% *}=$'\n'
        done
        COMPREPLY=($(compgen -W "$offers" -- "$cur"))
    elif [ "$COMP_CWORD" -eq 1 ]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -W "$commands" -- "$cur") $(compgen -f -- "$cur"))
    else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

complete -F _eep eep
